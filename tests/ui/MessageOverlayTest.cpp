// The overlay: where its text lies, and how TimerMsg replaces, keeps and hides messages. The
// timer's tick is called directly; no test waits for it.
#include <QElapsedTimer>
#include <QFontInfo>
#include <QTimer>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/MessageOverlay.h"
#include "ui/ObjectNames.h"

namespace zelkomi::ui::testing {
namespace {

// The smallest rectangle holding every red pixel of the field.
QRect RedArea(const QImage& field) {
  QRect area;
  for (int y = 0; y < field.height(); ++y) {
    for (int x = 0; x < field.width(); ++x) {
      if (field.pixel(x, y) == kRed) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

class MessageOverlayTest : public WindowFixture {
 protected:
  // The charge's spark is red too: it stays out of these pictures.
  void SetUp() override { window_->Field().SetPictureVisible(game::Picture::Charge, false); }
  QTimer& TimerMsg() const { return ChildOf<QTimer>(*window_, kMessageTimerName); }
  // TimerMsg's interval in milliseconds; 0 while it is idle.
  int IntervalMs() const { return TimerMsg().isActive() ? TimerMsg().interval() : 0; }
  bool Shown() const { return window_->Field().IsOverlayShown(); }
  QString Text() const { return window_->Field().OverlayText(); }
  QRect RedAreaOf(const std::string& text) {
    window_->ShowMessage(text, 3);
    return RedArea(GrabField());
  }
};

TEST_F(MessageOverlayTest, HiddenAndIdleAtStart) {
  EXPECT_FALSE(Shown());
  EXPECT_EQ(IntervalMs(), 0);
  EXPECT_FALSE(TimerMsg().isActive());
  EXPECT_TRUE(RedArea(GrabField()).isNull());
}

TEST_F(MessageOverlayTest, TextIsRedJapaneseGothicAt48Pixels) {
  const QFontInfo face(OverlayFont());
  EXPECT_EQ(face.family(), QStringLiteral("IPAGothic"));
  EXPECT_EQ(face.pixelSize(), 48);
  EXPECT_FALSE(RedAreaOf("スタート").isNull());
}

TEST_F(MessageOverlayTest, TextStartsAtTheFixedCornerAndGrowsToTheRight) {
  const QRect one = RedAreaOf("タ");
  const QRect many = RedAreaOf("タイムアップ");
  const QRect number = RedAreaOf(" 9");
  // The letters begin just right of and below the corner (123.5, 120).
  EXPECT_GE(one.left(), 123);
  EXPECT_LE(one.left(), 135);
  EXPECT_GE(one.top(), 120);
  EXPECT_LE(one.top(), 132);
  // A longer text keeps the same start and reaches further right: it is never re-centred.
  EXPECT_EQ(many.left(), one.left());
  EXPECT_GT(many.right(), 123 + 169);
  // A countdown number, narrower than the box, stays left of the field's middle.
  EXPECT_LT(number.right(), 208);
  EXPECT_GE(number.left(), 123 + 24);  // after its leading half-width space
}

TEST_F(MessageOverlayTest, ShowSetsTheTextAtOnceAndCountsItsTime) {
  window_->ShowMessage("スタート", 3);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), QStringLiteral("スタート"));
  EXPECT_EQ(IntervalMs(), 3000);
  Fire(TimerMsg());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(IntervalMs(), 0);
  EXPECT_TRUE(RedArea(GrabField()).isNull());
}

TEST_F(MessageOverlayTest, SecondMessageReplacesTheFirstAndItsTime) {
  window_->ShowMessage(" 2", 1);
  QElapsedTimer sinceSecond;
  sinceSecond.start();
  window_->ShowMessage("タイムアップ", 3);
  const int remaining = TimerMsg().remainingTime();
  EXPECT_EQ(Text(), QStringLiteral("タイムアップ"));
  // The count starts afresh with the second message: the first one's second is gone. Three
  // seconds less only the time since then, however long a busy machine kept the test waiting.
  EXPECT_EQ(IntervalMs(), 3000);
  EXPECT_GE(remaining, 3000 - sinceSecond.elapsed() - 1);
  Fire(TimerMsg());
  EXPECT_FALSE(Shown());
}

TEST_F(MessageOverlayTest, ZeroSecondsCancelsThePendingHide) {
  window_->ShowMessage("スタート", 3);
  window_->ShowMessage("ポーズ", 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), QStringLiteral("ポーズ"));
  EXPECT_EQ(IntervalMs(), 0);
  EXPECT_FALSE(TimerMsg().isActive());
  // It stays until a later message's own time is over.
  window_->ShowMessage("再開", 3);
  EXPECT_EQ(IntervalMs(), 3000);
  EXPECT_TRUE(Shown());
  Fire(TimerMsg());
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace zelkomi::ui::testing
