#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "game/GameView.h"

namespace zelkomi::ui {

// A test seam for the play-through under a real X server: when ZELKOMI_TRACE names a file,
// every call the game makes on the window is appended to it as one line ("MovePicture White
// 0 1920") before it is passed on. Play never reads the file.
class TracingView : public game::GameView {
 public:
  // A tracing view when ZELKOMI_TRACE is set and its file opens, otherwise nothing.
  static std::unique_ptr<TracingView> FromEnvironment(game::GameView& window);

  TracingView(game::GameView& window, const std::string& path);

  void MovePicture(game::Picture picture, int leftTwips, int topTwips) override;
  void SetFacing(game::Player player, game::Facing facing) override;
  bool IsPlayerVisible(game::Player player) const override;
  void SetPlayerVisible(game::Player player, bool visible) override;
  void ShowBlastBars(const game::BlastBars& bars) override;
  void HideBlastBars() override;
  void PlayBlastSound() override;
  void SetTitle(const std::string& title) override;
  void SetStartCaption(const std::string& caption) override;
  void SetSettingsEnabled(bool enabled) override;
  void ShowMessage(const std::string& text, std::int16_t seconds) override;
  void ShowExclamationBox(const std::string& text, const std::string& title) override;
  void SetTimerEnabled(game::Timer timer, bool enabled) override;
  void MusicPlayFromStart() override;
  void MusicStop() override;
  bool MusicIsStopped() override;

  bool IsOpen() const { return file_.is_open(); }

 private:
  template <typename... Parts>
  void Line(const Parts&... parts);

  game::GameView& window_;
  std::ofstream file_;
};

}  // namespace zelkomi::ui
