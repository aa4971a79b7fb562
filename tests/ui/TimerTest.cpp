// The window's timers: their intervals, their start states, and switching by the game.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "tests/ui/WindowFixture.h"
#include "ui/ObjectNames.h"

namespace zelkomi::ui::testing {
namespace {

struct TimerCase {
  const char* name;
  int intervalMs;
  bool runsAtStart;
};

class TimerStartTest : public WindowFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerStartTest, IntervalAndStartState) {
  const auto [name, interval, runs] = GetParam();
  const auto* timer = window_->findChild<QTimer*>(QString::fromLatin1(name));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), interval);
  EXPECT_EQ(timer->isActive(), runs);
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerStartTest,
                         ::testing::Values(TimerCase{"Timer1", 1000, false},
                                           TimerCase{"TimerFosk", 1200, false},
                                           TimerCase{"TimerBlink", 200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class TimerTest : public WindowFixture {};

TEST_F(TimerTest, TimerMsgIsIdleAtStart) {
  const auto* timer = window_->findChild<QTimer*>(QString::fromLatin1(kMessageTimerName));
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());
}

struct SwitchCase {
  game::Timer timer;
  const char* name;
};

class TimerSwitchTest : public WindowFixture, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  QTimer& Timer() { return *window_->findChild<QTimer*>(QString::fromLatin1(GetParam().name)); }
};

TEST_P(TimerSwitchTest, EnablingARunningTimerKeepsItsCount) {
  window_->SetTimerEnabled(GetParam().timer, true);
  ASSERT_TRUE(Timer().isActive());
  const int full = Timer().interval();
  // Let a few milliseconds of the count pass; a restart would bring it back to full.
  while (Timer().remainingTime() > full - 5) QCoreApplication::processEvents();
  window_->SetTimerEnabled(GetParam().timer, true);
  EXPECT_LE(Timer().remainingTime(), full - 5);
  window_->SetTimerEnabled(GetParam().timer, false);
  EXPECT_FALSE(Timer().isActive());
  // Enabled afresh: a full interval, less only the time since it was enabled, however long a
  // busy machine kept the test from reading it.
  QElapsedTimer sinceEnabled;
  sinceEnabled.start();
  window_->SetTimerEnabled(GetParam().timer, true);
  const int remaining = Timer().remainingTime();
  EXPECT_GE(remaining, full - sinceEnabled.elapsed() - 1);
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerSwitchTest,
                         ::testing::Values(SwitchCase{game::Timer::Countdown, "Timer1"},
                                           SwitchCase{game::Timer::BlastEnd, "TimerFosk"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, GameSwitchesTheCountdown) {
  window_->Control().OnStartCommand();
  EXPECT_TRUE(window_->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
  window_->Control().OnStartCommand();  // pause
  EXPECT_FALSE(window_->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

// The music watch waits for the end of a tune that plays; with no music in the folder there
// is none to wait for (MusicWatchTest has it with music).
TEST_F(TimerTest, WithoutMusicTheMusicWatchRests) {
  auto* watch = window_->findChild<QTimer*>(QStringLiteral("MusicWatch"));
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->isActive());
  window_->Control().OnStartCommand();
  EXPECT_FALSE(watch->isActive());
  window_->SetTimerEnabled(game::Timer::MusicWatch, true);
  EXPECT_FALSE(watch->isActive());
}

}  // namespace
}  // namespace zelkomi::ui::testing
