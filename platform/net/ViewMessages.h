#pragma once

#include <functional>

#include "game/GameView.h"
#include "platform/net/Message.h"

namespace zelkomi::net {

// The game's view calls as messages: a view that only tells, for the host's game to be shown
// on the other copy and in a replay. Its one question is never its to answer (the window in
// front of it answers it), so it answers as a fresh window would.
class ViewMessages : public game::GameView {
 public:
  using Sink = std::function<void(const Message&)>;
  explicit ViewMessages(Sink sink) : sink_(std::move(sink)) {}

  void MovePicture(game::Picture picture, game::Cell cell) override;
  void SetFacing(game::Player player, game::Facing facing) override;
  void SetPlayerVisible(game::Player player, bool visible) override;
  void ShowBlastBars(game::Cell charge) override;
  void HideBlastBars() override;
  void PlayBlastSound() override;
  void SetTitle(const std::string& title) override;
  void SetStartCaption(const std::string& caption) override;
  void SetSettingsEnabled(bool enabled) override;
  void ShowMessage(const std::string& text, std::int16_t seconds) override;
  void ShowResultBox(const std::string& text, const std::string& title) override;
  void SetTimerEnabled(game::Timer timer, bool enabled) override;
  void MusicPlayFromStart() override;
  void MusicStop() override;
  bool MusicIsStopped() override { return true; }

 private:
  Sink sink_;
};

// What a received view call does to the window that shows it. The timers are the rules' own
// and stay with the host: a copy that only shows the game leaves its timers as they are.
// Returns false for a message that is no view call.
bool PlayViewCall(const Message& message, game::GameView& view);

}  // namespace zelkomi::net
