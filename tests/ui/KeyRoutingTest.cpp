// Every key-down on the window reaches the game as a Windows key code: whatever has the
// focus, after Alt, after Escape, and for auto-repeats too.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"

namespace zelkomi::ui::testing {
namespace {

class KeyRoutingTest : public WindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowActive(*window_));
    window_->Control().OnStartCommand();  // keys move the players only in a running game
  }
  const game::GameState& State() { return window_->Control().State(); }
};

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

TEST_F(KeyRoutingTest, AutoRepeatedKeyDownsMoveAgain) {
  for (int repeat = 0; repeat < 3; ++repeat) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat > 0);
    QApplication::sendEvent(window_.get(), &press);
  }
  EXPECT_EQ(State().players[game::Player::White].cell.y, 3);
}

TEST_F(KeyRoutingTest, NothingOnTheWindowTakesTheFocus) {
  EXPECT_EQ(window_->menuBar()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(window_->Field().focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace zelkomi::ui::testing
