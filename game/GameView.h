#pragma once

#include <cstdint>
#include <string>

#include "game/Field.h"
#include "game/Moves.h"
#include "game/Player.h"

namespace zelkomi::game {

enum class Picture { White, Black, Charge };

constexpr Picture PictureOf(Player player) {
  return player == Player::White ? Picture::White : Picture::Black;
}

// The window's switchable timers: the countdown of a game (once a second), the end of a
// blast (1.2 s after it), and the music watch that restarts the tune when it has run out.
// The blink timer always runs and the message timer belongs to the overlay, so neither is here.
enum class Timer { Countdown, BlastEnd, MusicWatch };

// All the game asks of the main window. Texts are UTF-8.
class GameView {
 public:
  virtual ~GameView() = default;

  // Puts a picture on a cell of the field.
  virtual void MovePicture(Picture picture, Cell cell) = 0;
  virtual void SetFacing(Player player, Facing facing) = 0;
  virtual void SetPlayerVisible(Player player, bool visible) = 0;

  // The blast's bars across the row and the column of the charge's cell.
  virtual void ShowBlastBars(Cell charge) = 0;
  virtual void HideBlastBars() = 0;
  virtual void PlayBlastSound() = 0;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetStartCaption(const std::string& caption) = 0;
  virtual void SetSettingsEnabled(bool enabled) = 0;
  virtual void ShowMessage(const std::string& text, std::int16_t seconds) = 0;
  // Opens a box with the exclamation icon and one OK button, modal to the window, and returns
  // at once: the window tells GameControl::OnResultBoxClosed() when the box has been closed.
  virtual void ShowResultBox(const std::string& text, const std::string& title) = 0;
  virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;

  virtual void MusicPlayFromStart() = 0;
  virtual void MusicStop() = 0;
  virtual bool MusicIsStopped() = 0;
};

}  // namespace zelkomi::game
