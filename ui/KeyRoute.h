#pragma once

class QKeyEvent;

namespace zelkomi::ui {

// Another way for the window's keys and its Start command, ahead of its own game: while one is
// set, the key-downs it takes go where it sends them, and the game never sees them.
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
};

}  // namespace zelkomi::ui
