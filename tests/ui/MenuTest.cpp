// The game menu: captions exactly as stored, their enabled states, F2 and Exit, and every
// popup item drawn in full.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "game/OpponentTexts.h"
#include "game/Texts.h"
#include "tests/ui/TextRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Utf8.h"

namespace zelkomi::ui::testing {
namespace {

// Finds the game menu through the window's menu bar and compares its items with the stored
// captions and with the actions the window hands out. Other tests drive the game by its start
// command, by a real F2 key press or by triggering Exit, then read captions, enabled states and
// the control state back. The last test paints the popup into a recorder and searches the text
// that was drawn.
class MenuTest : public WindowFixture {
 protected:
  QMenu& GameMenu() { return *window_->menuBar()->actions().at(0)->menu(); }
};

TEST_F(MenuTest, CaptionsAreStoredExactly) {
  // Asserted, not expected: a shorter bar must end the test before at(1) reads past the list.
  ASSERT_EQ(window_->menuBar()->actions().size(), 2);
  EXPECT_EQ(window_->menuBar()->actions().at(0)->text(), FromUtf8(game::kMenuGame));
  EXPECT_EQ(window_->menuBar()->actions().at(1)->text(), FromUtf8(game::kMenuOpponent));
  const QList<QAction*> items = GameMenu().actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), FromUtf8(game::kCaptionStart));
  EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(items[1]->text(), FromUtf8(game::kMenuSettings));
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3]->text(), FromUtf8(game::kMenuExit));
  // Compares addresses: the window's accessors must hand out the very actions in the menu, so the
  // state other tests read through them is what the menu shows.
  EXPECT_EQ(items[0], &window_->StartAction());
  EXPECT_EQ(items[1], &window_->SettingsAction());
  EXPECT_EQ(items[3], &window_->ExitAction());
}

TEST_F(MenuTest, TheItemsFollowTheGameThroughStartPauseAndResume) {
  struct Seen {
    std::string_view startCaption;
    bool settingsEnabled;
  };
  // Each row is what must hold before the start command at the loop's end; that command leads to
  // the next row.
  const Seen expected[] = {{game::kCaptionStart, true},
                           {game::kCaptionPause, false},   // started
                           {game::kCaptionResume, true},   // paused
                           {game::kCaptionPause, false}};  // resumed
  for (const Seen& seen : expected) {
    SCOPED_TRACE(std::string(seen.startCaption));
    EXPECT_EQ(window_->StartAction().text(), FromUtf8(seen.startCaption));
    EXPECT_TRUE(window_->StartAction().isEnabled());
    EXPECT_EQ(window_->SettingsAction().isEnabled(), seen.settingsEnabled);
    window_->Control().OnStartCommand();
  }
}

TEST_F(MenuTest, F2ReachesTheStartCommand) {
  // Qt matches a shortcut only in an active window, so without this F2 could go unheard.
  ASSERT_TRUE(ShowActive(*window_));
  QTest::keyClick(window_.get(), Qt::Key_F2);
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Running);
  EXPECT_EQ(window_->StartAction().text(), FromUtf8(game::kCaptionPause));
  EXPECT_FALSE(window_->SettingsAction().isEnabled());
  QTest::keyClick(window_.get(), Qt::Key_F2);
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Paused);
  EXPECT_EQ(window_->StartAction().text(), FromUtf8(game::kCaptionResume));
}

TEST_F(MenuTest, ExitClosesTheWindowLikeTheCloseBox) {
  window_->show();
  window_->ExitAction().trigger();
  EXPECT_EQ(Closes(), 1);
  EXPECT_FALSE(window_->isVisible());
}

// The text of a caption as the popup must draw it: the access-key marks become underlines.
QString Drawn(std::string_view caption) { return FromUtf8(caption).remove(QLatin1Char('&')); }

TEST_F(MenuTest, EveryPopupItemIsDrawnInFullWhateverTheStartItemReads) {
  QMenu& menu = GameMenu();
  for (std::string_view start : {game::kCaptionStart, game::kCaptionPause, game::kCaptionResume}) {
    window_->SetStartCaption(std::string(start));
    // The menu is never shown here, so its style and size must be settled by hand, and before the
    // recorder takes that size.
    menu.ensurePolished();
    menu.adjustSize();
    TextRecorder recorder(menu.size());
    menu.render(&recorder);
    const QString& drawn = recorder.Text();
    for (std::string_view caption : {start, game::kMenuSettings, game::kMenuExit}) {
      EXPECT_TRUE(drawn.contains(Drawn(caption)))
          << Drawn(caption).toStdString() << " not in " << drawn.toStdString();
    }
    // U+2026 is the ellipsis character; shortened text may end in it or in three dots.
    EXPECT_FALSE(drawn.contains(QChar(0x2026))) << drawn.toStdString();
    EXPECT_FALSE(drawn.contains(QStringLiteral("..."))) << drawn.toStdString();
  }
}

}  // namespace
}  // namespace zelkomi::ui::testing
