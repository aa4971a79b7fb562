#pragma once

#include <cstdint>
#include <string>

#include "game/Player.h"

namespace zelkomi::game {

enum class Picture { White, Black, Charge };

constexpr Picture PictureOf(Player player) {
  return player == Player::White ? Picture::White : Picture::Black;
}

// Which of a player's four pictures he shows; the numbers are the pictures' indices.
enum class Facing : std::int16_t { Up = 0, Left = 1, Right = 2, Down = 3 };

// The window's switchable timers: the countdown of a game (once a second), the end of a
// blast (1.2 s after it), the music watch that restarts the tune when it has run out, and the
// blink (every 200 ms, only while a player blinks, so an idle window sleeps). The message
// timer belongs to the overlay, so it is not here.
enum class Timer { Countdown, BlastEnd, MusicWatch, Blink };

// A filled rectangle in twips.
struct BarRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const BarRect&, const BarRect&) = default;
};

// The cross of a blast: red outer bars, with narrower orange inner bars on top of them.
struct BlastBars {
  BarRect outerVertical;
  BarRect innerVertical;
  BarRect outerHorizontal;
  BarRect innerHorizontal;
  friend bool operator==(const BlastBars&, const BlastBars&) = default;
};

// All the game asks of the main window. Texts are UTF-8.
class GameView {
 public:
  virtual ~GameView() = default;

  // Puts a picture's top-left corner at a position in twips.
  virtual void MovePicture(Picture picture, int leftTwips, int topTwips) = 0;
  virtual void SetFacing(Player player, Facing facing) = 0;
  virtual bool IsPlayerVisible(Player player) const = 0;
  virtual void SetPlayerVisible(Player player, bool visible) = 0;

  virtual void ShowBlastBars(const BlastBars& bars) = 0;
  virtual void HideBlastBars() = 0;
  virtual void PlayBlastSound() = 0;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetStartCaption(const std::string& caption) = 0;
  virtual void SetSettingsEnabled(bool enabled) = 0;
  virtual void ShowMessage(const std::string& text, std::int16_t seconds) = 0;
  // A modal box with the exclamation icon and one OK button; returns once it is closed.
  virtual void ShowExclamationBox(const std::string& text, const std::string& title) = 0;
  virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;

  virtual void MusicPlayFromStart() = 0;
  virtual void MusicStop() = 0;
  virtual bool MusicIsStopped() = 0;
};

}  // namespace zelkomi::game
