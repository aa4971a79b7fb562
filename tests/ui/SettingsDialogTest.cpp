// The settings dialog: its bars and their labels, the time limit's minimum, the keyboard and
// the mouse on the bars, OK, Cancel, Clear, damaged settings, its layout and its opening
// from the main window.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "assets/pictures/Pictures.h"
#include "settings/SettingsRecord.h"
#include "tests/ui/TextRecorder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/PlayerPictures.h"
#include "ui/SettingsDialog.h"

namespace zelkomi::ui::testing {
namespace {

using settings::SettingsRecord;

// Each prefix carries two access keys, a Latin letter and its katakana twin. A label's text is the
// prefix and the bar's value, followed by the unit for the two times but not for the stock.
const QString kTimingPrefix = QStringLiteral("爆発までの時間(&T&ﾀ)：");
const QString kStockPrefix = QStringLiteral("ストック数(&S&ｽ)：");
const QString kTimePrefix = QStringLiteral("制限時間(&I&ｾ)：");
const QString kSeconds = QStringLiteral("秒");

// The dialog works on settings_, which the tests inspect after it closes. Since settings_ is
// declared before dialog_, it is destroyed after it. Bar, Label, Button and Child dereference
// dialog_, so Open or OpenActive has to come first.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialog& Open() {
    // Builds the new dialog from the current settings_ and then destroys the previous one. Changes
    // that were not stored are lost, and references to the old dialog's controls dangle.
    dialog_ = std::make_unique<SettingsDialog>(settings_);
    return *dialog_;
  }
  // Shown and active, for what needs the focus or a visible default button.
  SettingsDialog& OpenActive() {
    Open();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ShowActive(*dialog_));
    return *dialog_;
  }

  QScrollBar& Bar(const char* name) const { return Child<QScrollBar>(name); }
  QLabel& Label(const char* name) const { return Child<QLabel>(name); }
  QPushButton& Button(const char* name) const { return Child<QPushButton>(name); }
  template <typename T>
  T& Child(const char* name) const {
    return ChildOf<T>(*dialog_, name);
  }

  // Checks the bars and their labels together, so a label that stops following its bar fails as
  // well.
  void ExpectShows(int timing, int stock, int time) const {
    EXPECT_EQ(Bar("STiming").value(), timing);
    EXPECT_EQ(Bar("SStock").value(), stock);
    EXPECT_EQ(Bar("STime").value(), time);
    EXPECT_EQ(Label("LTiming").text(), kTimingPrefix + QString::number(timing) + kSeconds);
    EXPECT_EQ(Label("LStock").text(), kStockPrefix + QString::number(stock));
    EXPECT_EQ(Label("LTime").text(), kTimePrefix + QString::number(time) + kSeconds);
  }

  SettingsRecord settings_ = settings::kDefaultSettings;
  std::unique_ptr<SettingsDialog> dialog_;
};

TEST_F(SettingsDialogTest, FirstOpeningShowsTheDefaults) {
  OpenActive();
  ExpectShows(5, 5, 600);
  // Spelled out in full, so that a mistake in the prefix constants above cannot hide in
  // ExpectShows.
  EXPECT_EQ(Label("LTiming").text(), QStringLiteral("爆発までの時間(&T&ﾀ)：5秒"));
  EXPECT_EQ(Label("LStock").text(), QStringLiteral("ストック数(&S&ｽ)：5"));
  EXPECT_EQ(Label("LTime").text(), QStringLiteral("制限時間(&I&ｾ)：600秒"));
  // The minimum is twice the interval times the stock: 5 * 5 * 2 = 50.
  EXPECT_EQ(Bar("STime").minimum(), 50);
  EXPECT_EQ(Label("WWin").text(), QStringLiteral("0"));
  EXPECT_EQ(Label("BWin").text(), QStringLiteral("0"));
  EXPECT_EQ(Label("Label1").text(), QStringLiteral("対戦成績"));
  EXPECT_EQ(Label("Label3").text(), QStringLiteral("："));
  EXPECT_EQ(QApplication::focusWidget(), &Bar("STiming"));
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("設定"));
}

TEST_F(SettingsDialogTest, TheBarsHaveTheirRangesAndSteps) {
  Open();
  struct Range {
    const char* bar;
    int minimum, maximum, small, large;
  };
  // STime's minimum of 50 belongs to the default interval and stock; the other ranges do not move
  // with the settings in these tests.
  for (const Range& r : {Range{"STiming", 5, 10, 1, 1}, Range{"SStock", 1, 30, 1, 5},
                         Range{"STime", 50, 1000, 1, 100}}) {
    SCOPED_TRACE(r.bar);
    EXPECT_EQ(Bar(r.bar).minimum(), r.minimum);
    EXPECT_EQ(Bar(r.bar).maximum(), r.maximum);
    EXPECT_EQ(Bar(r.bar).singleStep(), r.small);
    EXPECT_EQ(Bar(r.bar).pageStep(), r.large);
    EXPECT_EQ(Bar(r.bar).orientation(), Qt::Horizontal);
  }
}

TEST_F(SettingsDialogTest, CaptionsAreStoredExactly) {
  Open();
  EXPECT_EQ(Button("OK").text(), QStringLiteral("&OK"));
  EXPECT_EQ(Button("Cancel").text(), QStringLiteral("&ｷｬﾝｾﾙ"));
  EXPECT_EQ(Button("Clear_").text(), QStringLiteral("&ｸﾘｱ"));
  EXPECT_EQ(Button("Customize").text(), QStringLiteral("ｷｰ&ｶｽﾀﾏｲｽﾞ"));
  // As the default button, OK is what Enter presses while a bar has the focus.
  EXPECT_TRUE(Button("OK").isDefault());
}

TEST_F(SettingsDialogTest, ARaisedMinimumPullsTheTimeLimitUp) {
  Open();
  // 100 is allowed at first, as the minimum is still 50. The stock of 30 then raises it to 5 * 30
  // * 2 = 300, and the value has to follow.
  Bar("STime").setValue(100);
  Bar("SStock").setValue(30);
  EXPECT_EQ(Bar("STime").minimum(), 300);
  ExpectShows(5, 30, 300);
  EXPECT_EQ(Label("LTime").text(), QStringLiteral("制限時間(&I&ｾ)：300秒"));
}

// The minimum pushes the limit up but never drags it down. From 10 * 30 * 2 = 600, an interval of
// 9 gives 540 and a stock of 29 gives 580, while the limit stays at 600.
TEST_F(SettingsDialogTest, ALowerMinimumLeavesTheTimeLimitAlone) {
  struct Case {
    const char* lowered;
    int to;
    int minimum;
  };
  for (const Case& c : {Case{"STiming", 9, 540}, Case{"SStock", 29, 580}}) {
    SCOPED_TRACE(c.lowered);
    // A fresh dialog for each case, so the bar lowered in the first does not affect the second.
    Open();
    Bar("STiming").setValue(10);
    Bar("SStock").setValue(30);
    ASSERT_EQ(Bar("STime").minimum(), 600);
    // The default limit equals the raised minimum exactly, so nothing has been pulled up yet.
    ASSERT_EQ(Bar("STime").value(), 600);
    Bar(c.lowered).setValue(c.to);
    EXPECT_EQ(Bar("STime").minimum(), c.minimum);
    EXPECT_EQ(Bar("STime").value(), 600);
    EXPECT_EQ(Label("LTime").text(), QStringLiteral("制限時間(&I&ｾ)：600秒"));
  }
}

TEST_F(SettingsDialogTest, KeysStepTheBarsTheWayWindowsBarsStep) {
  struct Step {
    const char* bar;
    int start;
    Qt::Key key;
    int expected;
  };
  // Right, Down and Page Down raise the value; Left, Up and Page Up lower it. A step past an end
  // stops there: 28 + 5 gives 30 and 960 + 100 gives 1000. Home goes to the current minimum, 50
  // with the default interval and stock, not to zero.
  const Step steps[] = {
      {"STiming", 7, Qt::Key_Right, 8},      {"STiming", 7, Qt::Key_Down, 8},
      {"STiming", 7, Qt::Key_Left, 6},       {"STiming", 7, Qt::Key_Up, 6},
      {"STiming", 7, Qt::Key_PageDown, 8},   {"STiming", 7, Qt::Key_PageUp, 6},
      {"SStock", 10, Qt::Key_PageDown, 15},  {"SStock", 10, Qt::Key_PageUp, 5},
      {"SStock", 10, Qt::Key_Right, 11},     {"SStock", 28, Qt::Key_PageDown, 30},
      {"STime", 600, Qt::Key_PageDown, 700}, {"STime", 600, Qt::Key_PageUp, 500},
      {"STime", 600, Qt::Key_Right, 601},    {"STime", 600, Qt::Key_Home, 50},
      {"STime", 600, Qt::Key_End, 1000},     {"STime", 960, Qt::Key_PageDown, 1000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.bar) + " " + QKeySequence(s.key).toString().toStdString());
    Open();
    Bar(s.bar).setValue(s.start);
    // The key goes straight to the bar, so the dialog need be neither shown nor active.
    QTest::keyClick(&Bar(s.bar), s.key);
    EXPECT_EQ(Bar(s.bar).value(), s.expected);
  }
  // The label follows a step made with the keyboard.
  EXPECT_EQ(Label("LTime").text(), QStringLiteral("制限時間(&I&ｾ)：1000秒"));
}

// The middle of one part of a bar as the style draws it: an arrow or the trough beside the
// thumb.
QPoint PartOf(const QScrollBar& bar, QStyle::SubControl part) {
  // Filled in by hand because QScrollBar's own initStyleOption is protected. The range, position
  // and page step decide where the style puts the thumb, and so how far the trough reaches on
  // either side of it.
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.subControls = QStyle::SC_All;
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}

TEST_F(SettingsDialogTest, ClicksInTheTroughMoveByTheLargeStepAndArrowsByOne) {
  struct Click {
    const char* bar;
    int start;
    QStyle::SubControl part;
    int expected;
  };
  // The trough moves by the bar's page step, 100, 5 or 1, and the arrows by one.
  const Click clicks[] = {
      {"STime", 600, QStyle::SC_ScrollBarAddPage, 700},
      {"STime", 600, QStyle::SC_ScrollBarSubPage, 500},
      {"SStock", 10, QStyle::SC_ScrollBarAddPage, 15},
      {"STiming", 7, QStyle::SC_ScrollBarAddPage, 8},
      {"STime", 600, QStyle::SC_ScrollBarAddLine, 601},
      {"SStock", 10, QStyle::SC_ScrollBarSubLine, 9},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.part));
    OpenActive();
    Bar(c.bar).setValue(c.start);
    // The point is worked out after setValue, because the thumb and the trough beside it move with
    // the value.
    QTest::mouseClick(&Bar(c.bar), Qt::LeftButton, {}, PartOf(Bar(c.bar), c.part));
    EXPECT_EQ(Bar(c.bar).value(), c.expected);
  }
}

// During the drag only sliderPosition runs ahead; value, and the label that follows it, wait for
// the release.
TEST_F(SettingsDialogTest, DraggingTheThumbChangesTheValueOnlyWhenItIsLetGo) {
  OpenActive();
  QScrollBar& time = Bar("STime");
  const QPoint thumb = PartOf(time, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(&time, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(&time, thumb + QPoint(40, 0));
  // How far 40 pixels carry the thumb depends on the style's measurements, so only the direction
  // is checked.
  EXPECT_GT(time.sliderPosition(), 600);
  EXPECT_EQ(time.value(), 600);
  EXPECT_EQ(Label("LTime").text(), QStringLiteral("制限時間(&I&ｾ)：600秒"));
  QTest::mouseRelease(&time, Qt::LeftButton, {}, thumb + QPoint(40, 0));
  EXPECT_GT(time.value(), 600);
  EXPECT_EQ(Label("LTime").text(), kTimePrefix + QString::number(time.value()) + kSeconds);
}

TEST_F(SettingsDialogTest, AccessKeysOfTheLabelsMoveTheFocusToTheirBars) {
  OpenActive();
  struct Access {
    Qt::Key letter;
    const char* bar;
  };
  // STiming has the focus at first and comes last here, so each key has to move the focus from a
  // different bar.
  for (const Access& a :
       {Access{Qt::Key_S, "SStock"}, Access{Qt::Key_I, "STime"}, Access{Qt::Key_T, "STiming"}}) {
    SCOPED_TRACE(a.bar);
    QTest::keyClick(QApplication::focusWidget(), a.letter, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Bar(a.bar));
  }
}

TEST_F(SettingsDialogTest, TabVisitsTheBarsThenTheButtons) {
  OpenActive();
  // The list starts after STiming, which has the focus on opening, and ends with it, so the last
  // Tab also proves that the order wraps around from Customize.
  for (const char* next : {"SStock", "STime", "OK", "Cancel", "Clear_", "Customize", "STiming"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
  }
}

TEST_F(SettingsDialogTest, TheBarWithTheFocusShowsIt) {
  // Like the buttons, a bar shows the focus once the keyboard has moved it.
  OpenActive();
  QScrollBar& stock = Bar("SStock");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(stock.hasFocus());
  // The two pictures are taken with the same value and size, so the focus is what should set them
  // apart. The Tab keys are part of the test: they move the focus by keyboard.
  const QImage focused = stock.grab().toImage();
  QTest::keyClick(&stock, Qt::Key_Tab);
  ASSERT_FALSE(stock.hasFocus());
  EXPECT_NE(stock.grab().toImage(), focused);
}

TEST_F(SettingsDialogTest, TheBarWithTheFocusShowsItAsSoonAsTheDialogOpens) {
  // No key pressed yet: the arrow keys would already move this bar, so it shows the focus.
  OpenActive();
  QScrollBar& timing = Bar("STiming");
  ASSERT_TRUE(timing.hasFocus());
  const QImage focused = timing.grab().toImage();
  // Moves the focus without a key press, as a key could itself switch the focus display on and
  // spoil the comparison.
  Bar("SStock").setFocus(Qt::MouseFocusReason);
  ASSERT_FALSE(timing.hasFocus());
  EXPECT_NE(timing.grab().toImage(), focused);
}

enum class Way { CancelButton, EscapeKey, WindowClose };

TEST_F(SettingsDialogTest, CancelEscapeOrACloseStoreNothing) {
  // All values differ from the defaults, so a dialog that wrongly reset the settings would be
  // noticed too.
  settings_.blastInterval = 7;
  settings_.stock = 12;
  settings_.timeLimit = 900;
  settings_.whiteWins = 12;
  settings_.blackWins = 7;
  const SettingsRecord stored = settings_;
  for (Way way : {Way::CancelButton, Way::EscapeKey, Way::WindowClose}) {
    SCOPED_TRACE(static_cast<int>(way));
    OpenActive();
    // One change comes from the keyboard and two from code; all three bars differ from settings_
    // before the dialog is left.
    QTest::keyClick(&Bar("STiming"), Qt::Key_Right);
    Bar("SStock").setValue(3);
    Bar("STime").setValue(200);
    switch (way) {
      case Way::CancelButton: QTest::mouseClick(&Button("Cancel"), Qt::LeftButton); break;
      case Way::EscapeKey: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
      case Way::WindowClose: dialog_->close(); break;
    }
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(settings_, stored);
    // A second opening shows that the discarded values do not linger in the dialog either.
    Open();
    ExpectShows(7, 12, 900);
    EXPECT_EQ(Label("WWin").text(), QStringLiteral("12"));
    EXPECT_EQ(Label("BWin").text(), QStringLiteral("7"));
  }
}

TEST_F(SettingsDialogTest, OkOrEnterStoresTheThreeValues) {
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "OK");
    // Undoes what the first pass stored; otherwise the Enter pass would succeed even if it stored
    // nothing.
    settings_ = settings::kDefaultSettings;
    OpenActive();
    Bar("STiming").setValue(8);
    Bar("SStock").setValue(20);
    Bar("STime").setValue(750);
    if (enter) {
      // The key goes to the bar with the focus, not to OK, so it has to find its way to the
      // default button.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      QTest::mouseClick(&Button("OK"), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // The whole record is compared, so the win counts and the keys are shown to be left alone as
    // well.
    SettingsRecord expected = settings::kDefaultSettings;
    expected.blastInterval = 8;
    expected.stock = 20;
    expected.timeLimit = 750;
    EXPECT_EQ(settings_, expected);
  }
}

// Settings with every field away from its default, so a reset shows everywhere.
SettingsRecord Played() {
  // The values go by position: stock 30, time limit 900, interval 10, then the win counts with
  // White's 4 first, then the keys. The limit fits its game, as 10 * 30 * 2 = 600, so opening the
  // dialog does not alter it.
  SettingsRecord record{30, 900, 10, 4, 9, {65, 66, 67, 68, 69, 70, 71, 72}};
  return record;
}

// Answers the Clear question with the given button after checking how it asks.
void AnswerClear(QMessageBox::StandardButton answer, bool& asked) {
  // Has to be called before Clear is clicked, because that click returns only once the question is
  // answered. The flag is held by reference and must outlive the handler; it lets the test tell a
  // question that never came from one that passed.
  WhenModalOpens<QMessageBox>([answer, &asked](QMessageBox& box) {
    asked = true;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("データクリア"));
    EXPECT_EQ(box.text(), QStringLiteral("データと設定が最初の状態に戻ります。\n"
                                         "初期化してもよろしいですか？"));
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
    box.button(answer)->click();
  });
}

TEST_F(SettingsDialogTest, ClearAnsweredNoChangesNothing) {
  settings_ = Played();
  OpenActive();
  // An edit not yet stored: after No the bar keeps its 800 while settings_ still holds 900.
  Bar("STime").setValue(800);
  bool asked = false;
  AnswerClear(QMessageBox::No, asked);
  QTest::mouseClick(&Button("Clear_"), Qt::LeftButton);
  EXPECT_TRUE(asked);
  EXPECT_EQ(settings_, Played());
  ExpectShows(10, 30, 800);
  EXPECT_EQ(Label("WWin").text(), QStringLiteral("4"));
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(SettingsDialogTest, ClearAnsweredYesResetsEverythingAndCancelKeepsTheReset) {
  settings_ = Played();
  OpenActive();
  bool asked = false;
  AnswerClear(QMessageBox::Yes, asked);
  QTest::mouseClick(&Button("Clear_"), Qt::LeftButton);
  EXPECT_TRUE(asked);
  // Checked while the dialog is still open: Clear writes to settings_ at once and does not wait
  // for OK, which is why Cancel cannot bring the old values back.
  EXPECT_EQ(settings_, settings::kDefaultSettings);
  EXPECT_TRUE(dialog_->isVisible());
  ExpectShows(5, 5, 600);
  EXPECT_EQ(Bar("STime").minimum(), 50);
  EXPECT_EQ(Label("WWin").text(), QStringLiteral("0"));
  EXPECT_EQ(Label("BWin").text(), QStringLiteral("0"));

  QTest::mouseClick(&Button("Cancel"), Qt::LeftButton);
  EXPECT_EQ(settings_, settings::kDefaultSettings);
  Open();
  ExpectShows(5, 5, 600);
  EXPECT_EQ(Label("WWin").text(), QStringLiteral("0"));
  EXPECT_EQ(Label("BWin").text(), QStringLiteral("0"));
}

// Interval and stock are brought into 5 to 10 and 1 to 30 first; their product doubled is then the
// least time limit, and 1000 the greatest. The corrected values stay in the dialog until OK.
TEST_F(SettingsDialogTest, ValuesOutOfRangeGoToTheNearerEndAndOnlyOkStoresThem) {
  struct Damaged {
    std::int16_t interval, stock, limit;
    int timing, stockShown, time;
  };
  // For 0, 0, 0 the interval becomes 5 and the stock 1, so the minimum and the limit are both 10.
  // In the last case the minimum is 10 * 1 * 2 = 20 and 30 may stay; measured against a stock of 5
  // it would have been pulled up to 100.
  const Damaged cases[] = {
      {99, 99, 5000, 10, 30, 1000},
      {0, 0, 0, 5, 1, 10},  // a file that failed to load
      {-3, 5, 40, 5, 5, 50},
      {10, 30, 100, 10, 30, 600},  // a limit too short for its game
      {7, -1, 32767, 7, 1, 1000},
      // Fits once the stock is in, not with the bar's drawn stock of 5: the limit goes in last.
      {10, 1, 30, 10, 1, 30},
  };
  for (const Damaged& d : cases) {
    SCOPED_TRACE(std::to_string(d.interval) + "/" + std::to_string(d.stock) + "/" +
                 std::to_string(d.limit));
    settings_ = settings::kDefaultSettings;
    settings_.blastInterval = d.interval;
    settings_.stock = d.stock;
    settings_.timeLimit = d.limit;
    const SettingsRecord damaged = settings_;
    Open();
    ExpectShows(d.timing, d.stockShown, d.time);
    EXPECT_EQ(Bar("STime").minimum(), d.timing * d.stockShown * 2);
    // Leaving without OK must keep even the damaged values as they were.
    dialog_->reject();
    EXPECT_EQ(settings_, damaged);
    // Opened again from the same damaged settings, this time to be accepted, so that what is
    // stored is what was shown.
    Open();
    QTest::mouseClick(&Button("OK"), Qt::LeftButton);
    EXPECT_EQ(settings_.blastInterval, d.timing);
    EXPECT_EQ(settings_.stock, d.stockShown);
    EXPECT_EQ(settings_.timeLimit, d.time);
  }
}

TEST_F(SettingsDialogTest, ControlsSitWhereTheyWereDrawn) {
  Open();
  EXPECT_EQ(dialog_->size(), QSize(267, 207));
  // Equal minimum and maximum sizes keep the dialog from being resized, so the fixed places below
  // hold.
  EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
  struct Placed {
    const char* name;
    QRect pixels;
  };
  const Placed controls[] = {
      {"LTiming", {8, 8, 185, 26}},      {"STiming", {8, 32, 185, 18}},
      {"LStock", {8, 56, 185, 26}},      {"SStock", {8, 80, 185, 18}},
      {"LTime", {8, 104, 185, 26}},      {"STime", {8, 128, 185, 18}},
      {"W", {72, 152, 32, 32}},          {"B", {120, 152, 32, 32}},
      {"WWin", {72, 184, 33, 17}},       {"Label3", {104, 184, 17, 17}},
      {"BWin", {120, 184, 33, 17}},      {"OK", {197, 8, 63, 33}},
      {"Cancel", {197, 48, 63, 33}},     {"Clear_", {197, 88, 63, 33}},
      {"Customize", {197, 128, 63, 33}},
  };
  for (const Placed& c : controls) {
    EXPECT_EQ(Child<QWidget>(c.name).geometry(), c.pixels) << c.name;
  }
  // The record label fits its text and stays clear of White's face.
  const QRect record = Label("Label1").geometry();
  EXPECT_EQ(record.topLeft(), QPoint(8, 152));
  // White's picture begins at x = 72, so 71 is the last column the record label may use.
  EXPECT_LE(record.right(), 71);
  // White's count is set to the right and Black's to the left, so both stay close to the colon
  // between them however many digits they have.
  EXPECT_EQ(Label("WWin").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(Label("BWin").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Five digits fit the 33 px boxes under the players: the whole number is drawn inside its
// label, neither cut at the label's edge nor elided.
TEST_F(SettingsDialogTest, FiveDigitWinCountsAreDrawnWhole) {
  // 32767 is the largest count an int16 can hold; 12345 gives five digits of another mix.
  for (const std::int16_t wins : {std::int16_t{32767}, std::int16_t{12345}}) {
    settings_.whiteWins = wins;
    settings_.blackWins = wins;
    Open();
    for (const char* name : {"WWin", "BWin"}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(wins));
      QLabel& label = Label(name);
      // The recorder has the label's size, so the recorded positions can be measured against the
      // label's own edges.
      TextRecorder recorder(label.size());
      label.render(&recorder);
      ASSERT_EQ(recorder.Runs().size(), 1u) << recorder.Text().toStdString();
      const TextRecorder::Run& drawn = recorder.Runs().front();
      // An elided number would differ in its text; one cut at an edge would start below 0 or end
      // beyond the label's width.
      EXPECT_EQ(drawn.text, QString::number(wins));
      EXPECT_GE(drawn.left, 0);
      EXPECT_LE(drawn.left + drawn.width, label.width());
    }
  }
}

TEST_F(SettingsDialogTest, TitleBarHasNoButtonsAndTheChargeAsIcon) {
  Open();
  // The title hint has to stay while the button hints go. The dialog can still be left by OK,
  // Cancel or Escape.
  const Qt::WindowFlags flags = dialog_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  for (Qt::WindowType absent :
       {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
        Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
    EXPECT_FALSE(flags.testFlag(absent)) << absent;
  }
  // Both pictures are brought to one format first, because QImage treats images of different
  // formats as unequal even when their pixels match.
  const QImage charge =
      QImage(assets::kChargePicture).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(dialog_->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            charge);
}

TEST_F(SettingsDialogTest, ThePlayersShowTheirFrontViewsOnTheWindowColour) {
  Open();
  for (const auto& [name, player] :
       {std::pair{"W", game::Player::White}, std::pair{"B", game::Player::Black}}) {
    const QImage expected =
        QImage(PlayerPicture(player, game::Facing::Down)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Label(name).pixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected)
        << name;
  }
  const QImage drawn = dialog_->grab().toImage();
  // The pixel at (2, 2) lies in the margin, as the controls begin 8 pixels in, so it shows the
  // bare background. The colour expected there is the palette's Base, not its Window role.
  EXPECT_EQ(drawn.pixelColor(2, 2), QApplication::palette().color(QPalette::Base));
}

// Works through the main window instead of a dialog of its own; settings_ here is the window
// fixture's record.
class SettingsItemTest : public WindowFixture {};

TEST_F(SettingsItemTest, TheSettingsItemOpensTheDialogModallyOverTheWindow) {
  window_->show();
  bool opened = false;
  // Set up before the action is triggered, because trigger returns only after the modal dialog has
  // been closed.
  WhenModalOpens<SettingsDialog>([this, &opened](SettingsDialog& dialog) {
    opened = true;
    EXPECT_EQ(dialog.parentWidget(), window_.get());
    EXPECT_TRUE(dialog.isModal());
    auto* timing = dialog.findChild<QScrollBar*>(QStringLiteral("STiming"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OK"));
    // A missing control must still end in a closed dialog; simply returning would leave it open
    // and the trigger below would not come back.
    if (timing == nullptr || ok == nullptr) {
      ADD_FAILURE() << "the dialog has no STiming or no OK";
      dialog.reject();
      return;
    }
    // An interval of 10 with the default stock of 5 needs a limit of at least 100, so the default
    // 600 is not pulled up.
    timing->setValue(10);
    ok->click();
  });
  window_->SettingsAction().trigger();
  EXPECT_TRUE(opened);
  EXPECT_EQ(settings_.blastInterval, 10);
  // Closed means gone: the next opening is built afresh.
  EXPECT_EQ(window_->findChild<SettingsDialog*>(), nullptr);
}

}  // namespace
}  // namespace zelkomi::ui::testing
