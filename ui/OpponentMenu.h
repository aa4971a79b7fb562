#pragma once

#include <QObject>
#include <functional>
#include <string_view>

#include "game/OpponentLevel.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace zelkomi::ui {

// The menu of who plays whom, beside the game menu: two players at the keyboard, the computer
// as Black or as White, and how well it plays. Other ways to play add their items below with
// AddItem; every item of the menu can be chosen only while no game runs or a game is paused.
class OpponentMenu : public QObject {
 public:
  using ChoiceChanged = std::function<void(const game::OpponentChoice&)>;

  OpponentMenu(QMenuBar& bar, const game::OpponentChoice& choice, ChoiceChanged onChange);

  const game::OpponentChoice& Choice() const { return choice_; }
  void SetEnabled(bool enabled);
  // An item of another way to play, below a line after the ones before it; caption in UTF-8.
  QAction* AddItem(std::string_view caption);
  QMenu& Menu() const { return *menu_; }

 private:
  QAction* AddChoice(QActionGroup& group, std::string_view caption, bool checked,
                     std::function<void()> choose);
  void Choose(const game::OpponentChoice& choice);

  QMenu* menu_ = nullptr;
  game::OpponentChoice choice_;
  ChoiceChanged onChange_;
  bool enabled_ = true;
  bool lineBeforeNextItem_ = true;
};

}  // namespace zelkomi::ui
