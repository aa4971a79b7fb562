#pragma once

class QKeyEvent;

namespace zelkomi::ui {

// Another way for the window's key-downs and its Start command, ahead of its own game: while
// one is set, what it takes goes where it sends it, and the game never sees it.
class KeyRoute {
 public:
  virtual ~KeyRoute() = default;
  // True when the route has taken the key-down.
  virtual bool KeyPressed(const QKeyEvent& event) = 0;
  // True when the route has taken F2 (or the menu's Start item).
  virtual bool StartCommand() = 0;
};

}  // namespace zelkomi::ui
