// Every key-down on the window reaches the game as a Windows key code: whatever has the
// focus, after Alt, after Escape. A held move key repeats on the window's own repeat timer,
// for both players at once, and not with the desktop's repeats; nothing stays held when the
// window loses the keys.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/PlayerInput.h"

namespace zelkomi::ui::testing {
namespace {

class KeyRoutingTest : public WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowActive(*window_));
    window_->Input().SetClock([this] { return game::InputTime(now_); });
    window_->Control().OnStartCommand();  // keys move the players only in a running game
  }
  void TearDown() override {
    // No key of a test may outlive it.
    Repeats().LetGoOfEverything();
  }
  const game::GameState& State() { return window_->Control().State(); }
  game::Cell White() { return State().players[game::Player::White].cell; }
  game::Cell Black() { return State().players[game::Player::Black].cell; }
  PlayerInput& Repeats() { return window_->Input(); }

  void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
               bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(window_.get(), &event);
  }
  void Hold(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    SendKey(QEvent::KeyPress, key, modifiers);
  }
  void LetGo(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    SendKey(QEvent::KeyRelease, key, modifiers);
  }
  // The repeat timer's tick at a moment of the test's clock, as if it had waited till then.
  void TickAt(int ms) {
    now_ = ms;
    Repeats().OnRepeatTimer();
  }

  int now_ = 0;
};

// Black's seat given to a peer: his keypad moves nobody, while the peer's held move repeats on
// the window's repeat timer as a held key would.
TEST_F(KeyRoutingTest, AGivenSeatMutesTheKeysAndItsSourcesHeldMoveRepeats) {
  window_->Control().SetSeat(game::Player::Black, game::Seat::Network);
  QTest::keyClick(window_.get(), Qt::Key_Left, Qt::KeypadModifier);
  EXPECT_EQ(Black(), (game::Cell{12, 8}));
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());

  Repeats().PressFrom(game::MoveSource::Network, game::Player::Black, 1, game::Facing::Left);
  EXPECT_EQ(Black(), (game::Cell{11, 8}));
  TickAt(660);
  TickAt(700);
  EXPECT_EQ(Black(), (game::Cell{9, 8}));
  now_ = 710;
  Repeats().LiftFrom(game::MoveSource::Network, game::Player::Black, 1);
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  // White is still played at the keyboard.
  QTest::keyClick(window_.get(), Qt::Key_Right);
  EXPECT_EQ(White(), (game::Cell{1, 0}));
}

TEST_F(KeyRoutingTest, CursorKeysMoveWhite) {
  QTest::keyClick(window_.get(), Qt::Key_Down);
  QTest::keyClick(window_.get(), Qt::Key_Right);
  EXPECT_EQ(State().players[game::Player::White].cell.x, 1);
  EXPECT_EQ(State().players[game::Player::White].cell.y, 1);
}

TEST_F(KeyRoutingTest, KeypadKeysMoveBlackWithNumLockOnAndOff) {
  QTest::keyClick(window_.get(), Qt::Key_8, Qt::KeypadModifier);   // NumLock on
  QTest::keyClick(window_.get(), Qt::Key_Up, Qt::KeypadModifier);  // NumLock off
  QTest::keyClick(window_.get(), Qt::Key_Left, Qt::KeypadModifier);
  EXPECT_EQ(State().players[game::Player::Black].cell.x, 11);
  EXPECT_EQ(State().players[game::Player::Black].cell.y, 6);
  EXPECT_EQ(State().players[game::Player::White].cell.x, 0);
  EXPECT_EQ(State().players[game::Player::White].cell.y, 0);
}

TEST_F(KeyRoutingTest, KeysReachTheGameWhenTheMenuBarHasTheFocus) {
  window_->menuBar()->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(window_->menuBar(), Qt::Key_Down);
  EXPECT_EQ(State().players[game::Player::White].cell.y, 1);
}

TEST_F(KeyRoutingTest, KeysStayWithTheWindowAfterAltAndEscape) {
  QTest::keyClick(window_.get(), Qt::Key_Alt);
  EXPECT_FALSE(window_->menuBar()->hasFocus());
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(),
                  Qt::Key_Down);
  EXPECT_EQ(State().players[game::Player::White].cell.y, 1);
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  QTest::keyClick(window_.get(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(),
                  Qt::Key_Down);
  EXPECT_EQ(State().players[game::Player::White].cell.y, 2);
}

TEST_F(KeyRoutingTest, AHeldKeyMovesOnAtTheRepeatRateAndNotWithTheDesktopsRepeats) {
  Hold(Qt::Key_Down);
  for (int repeat = 0; repeat < 3; ++repeat) SendKey(QEvent::KeyPress, Qt::Key_Down, {}, true);
  EXPECT_EQ(White().y, 1);
  // The X server's defaults, as nothing on the offscreen platform says otherwise: 660 ms,
  // then 25 a second.
  EXPECT_EQ(Repeats().RepeatTimer().interval(), 660);
  TickAt(660);
  EXPECT_EQ(White().y, 2);
  EXPECT_EQ(Repeats().RepeatTimer().interval(), 40);
  TickAt(700);
  TickAt(740);
  EXPECT_EQ(White().y, 4);
  LetGo(Qt::Key_Down);
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  EXPECT_EQ(White().y, 4);
}

TEST_F(KeyRoutingTest, WhereTheDesktopCannotBeAskedItsRepeatRateIsLearntFromItsRepeats) {
  // The offscreen platform has no desktop to ask: a held space bar shows its repeat.
  Hold(Qt::Key_Space);
  for (const int at : {500, 530, 560}) {
    now_ = at;
    SendKey(QEvent::KeyPress, Qt::Key_Space, {}, true);
  }
  LetGo(Qt::Key_Space);
  now_ = 1000;
  Hold(Qt::Key_Down);
  EXPECT_EQ(Repeats().RepeatTimer().interval(), 500);
  TickAt(1500);
  EXPECT_EQ(Repeats().RepeatTimer().interval(), 30);
  EXPECT_EQ(White().y, 2);
}

TEST_F(KeyRoutingTest, BothPlayersHoldingTheirKeysBothMoveOn) {
  Hold(Qt::Key_Down);
  now_ = 100;
  Hold(Qt::Key_8, Qt::KeypadModifier);
  TickAt(660);  // White's first repeat
  TickAt(760);  // Black's, and White's third step
  EXPECT_EQ(White().y, 3);
  EXPECT_EQ(Black().y, 6);
  LetGo(Qt::Key_Down);
  TickAt(800);
  EXPECT_EQ(White().y, 3);
  EXPECT_EQ(Black().y, 5);
}

TEST_F(KeyRoutingTest, TheRepeatTimerRunsOnlyWhileAKeyIsHeld) {
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  Hold(Qt::Key_Space);  // no player's key
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  Hold(Qt::Key_Left);
  EXPECT_TRUE(Repeats().RepeatTimer().isActive());
  LetGo(Qt::Key_Left);
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
}

TEST_F(KeyRoutingTest, AKeyReleasedOverAnotherWindowIsUpAllTheSame) {
  Hold(Qt::Key_Down);
  QWidget other;  // a window that took the keys meanwhile
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&other, &release);
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  TickAt(700);
  EXPECT_EQ(White().y, 1);
}

TEST_F(KeyRoutingTest, LosingTheFocusLetsGoOfEveryKey) {
  Hold(Qt::Key_Down);
  Hold(Qt::Key_8, Qt::KeypadModifier);
  QWidget other;
  ASSERT_TRUE(ShowActive(other));
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  ASSERT_TRUE(ShowActive(*window_));
  TickAt(700);
  EXPECT_EQ(White().y, 1);
  EXPECT_EQ(Black().y, 7);
}

TEST_F(KeyRoutingTest, AMenuThatOpensLetsGoOfEveryKey) {
  Hold(Qt::Key_Right);
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  menu.popup(window_->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(ProcessEventsUntil([&] { return menu.isVisible(); }));
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  menu.close();
  TickAt(700);
  EXPECT_EQ(White().x, 1);
}

TEST_F(KeyRoutingTest, F2PausingTheGameStopsTheRepeat) {
  Hold(Qt::Key_Down);
  window_->StartAction().trigger();  // F2 reaches the menu item, not the game's keys
  window_->StartAction().trigger();  // and resumes, with the key still down
  TickAt(700);
  EXPECT_FALSE(Repeats().RepeatTimer().isActive());
  EXPECT_EQ(White().y, 1);
}

TEST_F(KeyRoutingTest, NothingOnTheWindowTakesTheFocus) {
  EXPECT_EQ(window_->menuBar()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(window_->Field().focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace zelkomi::ui::testing
