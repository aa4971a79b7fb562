#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "settings/SettingsRecord.h"
#include "tests/support/GameSession.h"

namespace zelkomi::game::testing {
namespace {

using testsupport::Ending;
using testsupport::Event;
using testsupport::GameSession;

struct SoakCase {
  unsigned seed;
  std::int16_t stock;
  std::int16_t timeLimit;
  std::int16_t blastInterval;
  int games;
};

// Time goes by in steps of the blink timer, 200 ms: five make a second of the countdown, six
// the 1.2 s from a blast to its end.
constexpr int kStepsPerSecond = 5;
constexpr int kStepsToBlastEnd = 6;

// Many games in a row on one record, with random keys of both players (and of nobody), pauses
// of random length, and the window's timers ticking as they would.
class SoakTest : public ::testing::TestWithParam<SoakCase> {
 protected:
  SoakTest() : random_(GetParam().seed), session_(Record()) {
    // The timers and keys go on while a result box waits for its OK.
    session_.whileBoxOpen = [this] {
      for (int steps = Roll(12); steps > 0; --steps) Step();
    };
  }

  static settings::SettingsRecord Record() {
    settings::SettingsRecord record = settings::kDefaultSettings;
    record.stock = GetParam().stock;
    record.timeLimit = GetParam().timeLimit;
    record.blastInterval = GetParam().blastInterval;
    return record;
  }

  int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  // Up to three keys in one step: mostly the players' own, now and then another one.
  void PressKeys() {
    for (int key = Roll(4); key > 0; --key) {
      constexpr std::array<std::int16_t, 4> kOtherKeys{32, 65, 113, 13};
      const std::int16_t code =
          Roll(10) == 0 ? kOtherKeys[Roll(4)] : session_.Keys()[static_cast<std::size_t>(Roll(8))];
      session_.Deliver(Event::Key, code);
    }
  }

  // One step of 200 ms: keys, the blink tick, and whichever of the other timers is due.
  void Step() {
    ++step_;
    if (session_.GameOn() && Roll(200) == 0)
      session_.Deliver(Event::StartCommand);  // pause, resume
    if (session_.Control() == ControlState::Running) PressKeys();
    session_.Deliver(Event::BlinkTick);
    if (session_.TimerOn(Timer::BlastEnd) && blastEndDue_ < 0) blastEndDue_ = kStepsToBlastEnd;
    if (blastEndDue_ >= 0 && --blastEndDue_ < 0) session_.Deliver(Event::BlastEndTick);
    if (step_ % kStepsPerSecond == 0) {
      session_.Deliver(Event::MusicWatchTick);
      session_.Deliver(Event::CountdownTick);
    }
  }

  void PlayOneGame() {
    session_.Deliver(Event::StartCommand);
    // A pause may last, but not for ever: at most a hundred steps more for every second.
    const long limit = 101L * kStepsPerSecond * settings::EffectiveTimeLimit(session_.Record());
    for (long steps = 0; session_.GameOn() && session_.Problems().empty(); ++steps) {
      if (steps == limit) {
        ADD_FAILURE() << "a game still on after " << steps << " steps";
        return;
      }
      Step();
    }
  }

  std::mt19937 random_;
  GameSession session_;
  long step_ = 0;
  int blastEndDue_ = -1;
};

TEST_P(SoakTest, EveryGameEndsOnceAndTheWinsAddUp) {
  const SoakCase& soak = GetParam();
  for (int game = 0; game < soak.games && session_.Problems().empty(); ++game) PlayOneGame();

  for (const std::string& problem : session_.Problems()) ADD_FAILURE() << problem;
  const std::vector<Ending>& endings = session_.Endings();
  ASSERT_EQ(endings.size(), static_cast<std::size_t>(soak.games));
  const auto count = [&](Ending ending) {
    return static_cast<int>(std::count(endings.begin(), endings.end(), ending));
  };
  EXPECT_EQ(session_.Record().whiteWins, count(Ending::WhiteWins) + count(Ending::Draw));
  EXPECT_EQ(session_.Record().blackWins, count(Ending::BlackWins) + count(Ending::Draw));
}

// With one life and blasts every second most games end by a stock, draws included; with many
// lives and few blasts most end with the time.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest,
                         ::testing::Values(SoakCase{1, 1, 20, 1, 600}, SoakCase{2, 1, 30, 2, 600},
                                           SoakCase{3, 2, 40, 3, 400}, SoakCase{4, 3, 60, 5, 300},
                                           SoakCase{5, 5, 600, 5, 40}, SoakCase{6, 30, 60, 10, 300},
                                           SoakCase{7, 1, 7, 3, 600}, SoakCase{8, 2, 1, 1, 600},
                                           SoakCase{9, 4, 100, 7, 200},
                                           SoakCase{10, 1, 1000, 10, 100}));

}  // namespace
}  // namespace zelkomi::game::testing
