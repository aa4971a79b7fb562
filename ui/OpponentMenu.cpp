/*
 * Builds the opponent menu and keeps the current choice. Each seat or level item copies choice_,
 * changes its one part and passes the result to Choose(), which stores it and tells the owner.
 * Seats and levels sit in separate action groups, so one of each stays checked. Items added later
 * follow below and share the enabled state.
 */
#include "ui/OpponentMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "game/OpponentTexts.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

OpponentMenu::OpponentMenu(QMenuBar& bar, const game::OpponentChoice& choice,
                           ChoiceChanged onChange)
    : QObject(&bar), choice_(choice), onChange_(std::move(onChange)) {
  using game::OpponentLevel;
  using game::Player;
  menu_ = bar.addMenu(FromUtf8(game::kMenuOpponent));
  auto* seats = new QActionGroup(this);
  const auto seat = [this](std::optional<Player> computer) {
    return [this, computer] {
      // Starts from choice_ as it is at the click, so a level picked earlier survives a change of
      // seat.
      game::OpponentChoice next = choice_;
      next.computer = computer;
      Choose(next);
    };
  };
  AddChoice(*seats, game::kMenuTwoPlayers, !choice.computer, seat(std::nullopt));
  AddChoice(*seats, game::kMenuComputerBlack, choice.computer == Player::Black,
            seat(Player::Black));
  AddChoice(*seats, game::kMenuComputerWhite, choice.computer == Player::White,
            seat(Player::White));
  menu_->addSeparator();
  auto* levels = new QActionGroup(this);
  const auto level = [this](OpponentLevel chosen) {
    return [this, chosen] {
      game::OpponentChoice next = choice_;
      next.level = chosen;
      Choose(next);
    };
  };
  AddChoice(*levels, game::kMenuEasy, choice.level == OpponentLevel::Easy,
            level(OpponentLevel::Easy));
  AddChoice(*levels, game::kMenuNormal, choice.level == OpponentLevel::Normal,
            level(OpponentLevel::Normal));
  AddChoice(*levels, game::kMenuHard, choice.level == OpponentLevel::Hard,
            level(OpponentLevel::Hard));
}

QAction* OpponentMenu::AddChoice(QActionGroup& group, std::string_view caption, bool checked,
                                 std::function<void()> choose) {
  QAction* action = menu_->addAction(FromUtf8(caption));
  action->setCheckable(true);
  action->setChecked(checked);
  group.addAction(action);
  connect(action, &QAction::triggered, this, std::move(choose));
  return action;
}

QAction* OpponentMenu::AddItem(std::string_view caption) {
  // The line is drawn once, before the first added item; later items join the same block.
  if (lineBeforeNextItem_) menu_->addSeparator();
  lineBeforeNextItem_ = false;
  QAction* action = menu_->addAction(FromUtf8(caption));
  // An item added while the menu is disabled starts out disabled too.
  action->setEnabled(enabled_);
  return action;
}

void OpponentMenu::SetEnabled(bool enabled) {
  enabled_ = enabled;
  for (QAction* action : menu_->actions()) {
    if (!action->isSeparator()) action->setEnabled(enabled);
  }
}

void OpponentMenu::Choose(const game::OpponentChoice& choice) {
  // Clicking the item that is already checked triggers it again; the owner hears only of real
  // changes.
  if (choice == choice_) return;
  choice_ = choice;
  onChange_(choice_);
}

}  // namespace zelkomi::ui
