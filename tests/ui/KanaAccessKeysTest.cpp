// The katakana access letters: which caption's first mark a typed letter stands for, and the
// letters at work in the menu, the settings dialog's labels and buttons.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <optional>
#include <string>

#include "game/GameControl.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/KanaAccessKeys.h"
#include "ui/SettingsDialog.h"

namespace zelkomi::ui::testing {
namespace {

struct Typed {
  const char16_t* caption;
  const char16_t* typed;
  std::optional<char16_t> mark;
};

class AccessKeyForTest : public ::testing::TestWithParam<Typed> {};

TEST_P(AccessKeyForTest, AKatakanaLetterStandsForTheCaptionsFirstMark) {
  const Typed& t = GetParam();
  const std::optional<QChar> mark =
      AccessKeyFor(QString::fromUtf16(t.caption), QString::fromUtf16(t.typed));
  ASSERT_EQ(mark.has_value(), t.mark.has_value());
  if (mark) {
    EXPECT_EQ(mark->unicode(), *t.mark);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccessKeyForTest,
    ::testing::Values(Typed{u"ゲーム(&G&ｹ)", u"ｹ", u'G'},   // half-width, as marked
                      Typed{u"ゲーム(&G&ｹ)", u"ケ", u'G'},  // its full-width twin
                      Typed{u"制限時間(&I&ｾ)：", u"セ", u'I'},
                      Typed{u"爆発までの時間(&T&ﾀ)：", u"ﾀ", u'T'},
                      Typed{u"ゲーム(&G&ｹ)", u"ス", std::nullopt},  // not marked here
                      Typed{u"ゲーム(&G&ｹ)", u"け", std::nullopt},  // hiragana
                      Typed{u"ゲーム(&G&ｹ)", u"g", std::nullopt},   // the Latin mark itself
                      Typed{u"ｷｰ&ｶｽﾀﾏｲｽﾞ", u"ス", std::nullopt},    // unmarked katakana
                      Typed{u"ｷｰ&ｶｽﾀﾏｲｽﾞ", u"カ", u'ｶ'},            // a lone katakana mark
                      Typed{u"&ｷｬﾝｾﾙ", u"ｷ", std::nullopt},         // the toolkit knows this one
                      Typed{u"閉じる(&C)", u"ｺ", std::nullopt},
                      Typed{u"R&&D(&R&ｹ)", u"ケ", u'R'}));  // "&&" marks nothing

// Sent to the window as the keyboard sends it, a katakana letter with Alt or alone.
void TypeKana(QWindow* window, const char16_t* letter, Qt::KeyboardModifiers modifiers) {
  const QString text = QString::fromUtf16(letter);
  QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(text.at(0).unicode()), text,
                      modifiers);
}

class KanaMenuTest : public WindowFixture {
 protected:
  QMenu& GameMenu() { return *window_->menuBar()->actions().at(0)->menu(); }
  bool GameMenuOpens(const char16_t* letter) {
    TypeKana(window_->windowHandle(), letter, Qt::AltModifier);
    return ProcessEventsUntil([this] { return QApplication::activePopupWidget() == &GameMenu(); });
  }
};

// Alt with ｹ or ケ opens the game menu as Alt+G does; in it ｽ starts and ﾎ pauses, as S and P.
TEST_F(KanaMenuTest, TheMenusKatakanaLettersActAsTheirLatinTwins) {
  ASSERT_TRUE(ShowActive(*window_));
  ASSERT_TRUE(GameMenuOpens(u"ｹ"));
  TypeKana(GameMenu().windowHandle(), u"ｽ", {});
  EXPECT_TRUE(ProcessEventsUntil(
      [this] { return window_->Control().Control() == game::ControlState::Running; }));
  ASSERT_TRUE(GameMenuOpens(u"ケ"));
  TypeKana(GameMenu().windowHandle(), u"ホ", {});
  EXPECT_TRUE(ProcessEventsUntil(
      [this] { return window_->Control().Control() == game::ControlState::Paused; }));
}

// Without Alt a katakana letter is a key like any other for the game: no menu opens.
TEST_F(KanaMenuTest, AKatakanaLetterWithoutAltOpensNoMenu) {
  ASSERT_TRUE(ShowActive(*window_));
  TypeKana(window_->windowHandle(), u"ｹ", {});
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

class KanaDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = std::make_unique<SettingsDialog>(settings_);
    ASSERT_TRUE(ShowActive(*dialog_));
  }
  settings::SettingsRecord settings_ = settings::kDefaultSettings;
  std::unique_ptr<SettingsDialog> dialog_;
};

TEST_F(KanaDialogTest, TheLabelsKatakanaLettersLeadToTheirBars) {
  struct Access {
    const char16_t* letter;
    const char* bar;
  };
  for (const Access& a :
       {Access{u"ｽ", "SStock"}, Access{u"セ", "STime"}, Access{u"ﾀ", "STiming"},
        Access{u"ス", "SStock"}, Access{u"ｾ", "STime"}, Access{u"タ", "STiming"}}) {
    SCOPED_TRACE(a.bar);
    TypeKana(dialog_->windowHandle(), a.letter, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &ChildOf<QScrollBar>(*dialog_, a.bar));
  }
}

// Cancel's only mark is ｷ, which the toolkit knows; its full-width twin presses Cancel too.
TEST_F(KanaDialogTest, TheFullWidthTwinOfAButtonsKatakanaMarkPressesIt) {
  TypeKana(dialog_->windowHandle(), u"キ", Qt::AltModifier);
  EXPECT_TRUE(ProcessEventsUntil([this] { return !dialog_->isVisible(); }));
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace zelkomi::ui::testing
