#pragma once

#include <cstddef>

#include "game/Moves.h"

class QKeyEvent;

namespace zelkomi::ui {

// Another way for the window's keys, its pads' moves and its Start command, ahead of its own
// game: while one is set, the key-downs and pad presses it takes go where it sends them, and
// the game never sees them.
class KeyRoute {
 public:
  virtual ~KeyRoute() = default;
  // True when the route has taken the key-down.
  virtual bool KeyPressed(const QKeyEvent& event) = 0;
  // Every key-up, which the window's own input hears as well.
  virtual void KeyReleased(const QKeyEvent& event) = 0;
  // The window lost the keys: nothing the route holds stays held.
  virtual void LetGoOfEverything() = 0;
  // True when the route has taken F2 (or the menu's Start item).
  virtual bool StartCommand() = 0;
  // A pad's move control (platform::PadControl) went down pointing a way; `pad` is the pad's
  // place in the order the pads came. True when the route has taken it.
  virtual bool PadPressed(std::size_t pad, int control, game::Facing facing) = 0;
  // Every pad control's lift, which the window's own input hears as well; a pad that goes away
  // lifts each of its controls.
  virtual void PadLifted(std::size_t pad, int control) = 0;
};

}  // namespace zelkomi::ui
