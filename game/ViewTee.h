/*
 * Passes a game's display, sound and timer calls on to two views in turn, the first fixed at
 * construction and the second optional and replaceable. Both are borrowed, so whoever creates them
 * must keep them alive while calls can still arrive here. No state is kept besides the two links,
 * and arguments go through unchanged.
 */
#pragma once

#include "game/GameView.h"

namespace zelkomi::game {

// The view in front answers the game's question and shows everything; a listener, when one
// is set, is told every call after it (to show the game elsewhere, or to record it).
class ViewTee : public GameView {
 public:
  explicit ViewTee(GameView& front) : front_(front) {}
  // Null detaches the listener. Earlier calls are not replayed, so a listener set in the middle of
  // a game starts without the titles, pictures and timers already set.
  void SetListener(GameView* listener) { listener_ = listener; }

  void MovePicture(Picture picture, Cell cell) override {
    front_.MovePicture(picture, cell);
    if (listener_) listener_->MovePicture(picture, cell);
  }
  void SetFacing(Player player, Facing facing) override {
    front_.SetFacing(player, facing);
    if (listener_) listener_->SetFacing(player, facing);
  }
  void SetPlayerVisible(Player player, bool visible) override {
    front_.SetPlayerVisible(player, visible);
    if (listener_) listener_->SetPlayerVisible(player, visible);
  }
  void ShowBlastBars(Cell charge) override {
    front_.ShowBlastBars(charge);
    if (listener_) listener_->ShowBlastBars(charge);
  }
  void HideBlastBars() override {
    front_.HideBlastBars();
    if (listener_) listener_->HideBlastBars();
  }
  void PlayBlastSound() override {
    front_.PlayBlastSound();
    if (listener_) listener_->PlayBlastSound();
  }
  void SetTitle(const std::string& title) override {
    front_.SetTitle(title);
    if (listener_) listener_->SetTitle(title);
  }
  void SetStartCaption(const std::string& caption) override {
    front_.SetStartCaption(caption);
    if (listener_) listener_->SetStartCaption(caption);
  }
  void SetSettingsEnabled(bool enabled) override {
    front_.SetSettingsEnabled(enabled);
    if (listener_) listener_->SetSettingsEnabled(enabled);
  }
  void ShowMessage(const std::string& text, std::int16_t seconds) override {
    front_.ShowMessage(text, seconds);
    if (listener_) listener_->ShowMessage(text, seconds);
  }
  // The listener hears of the box once the front view's call returns, so a front that blocks here
  // delays it.
  void ShowResultBox(const std::string& text, const std::string& title) override {
    front_.ShowResultBox(text, title);
    if (listener_) listener_->ShowResultBox(text, title);
  }
  void SetTimerEnabled(Timer timer, bool enabled) override {
    front_.SetTimerEnabled(timer, enabled);
    if (listener_) listener_->SetTimerEnabled(timer, enabled);
  }
  void MusicPlayFromStart() override {
    front_.MusicPlayFromStart();
    if (listener_) listener_->MusicPlayFromStart();
  }
  void MusicStop() override {
    front_.MusicStop();
    if (listener_) listener_->MusicStop();
  }
  // The listener is not told of this query, and its own music state cannot affect the answer.
  bool MusicIsStopped() override { return front_.MusicIsStopped(); }

 private:
  GameView& front_;
  GameView* listener_ = nullptr;
};

}  // namespace zelkomi::game
