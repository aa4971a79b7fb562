#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/ComputerOpponent.h"
#include "game/ComputerSeat.h"
#include "game/OpponentLevel.h"
#include "tests/game/ComputerGame.h"

namespace zelkomi::game::testing {
namespace {

using std::chrono::milliseconds;

constexpr std::array<OpponentLevel, 3> kLevels{OpponentLevel::Easy, OpponentLevel::Normal,
                                               OpponentLevel::Hard};

std::string LevelName(OpponentLevel level) {
  switch (level) {
    case OpponentLevel::Easy: return "Easy";
    case OpponentLevel::Normal: return "Normal";
    case OpponentLevel::Hard: return "Hard";
  }
  return "?";
}

struct HonestyCase {
  OpponentLevel level;
  std::uint64_t seed;
};

std::string HonestyName(const ::testing::TestParamInfo<HonestyCase>& info) {
  return LevelName(info.param.level) + "Seed" + std::to_string(info.param.seed);
}

class HonestyTest : public ComputerGame, public ::testing::TestWithParam<HonestyCase> {};

// Against a White who steps about at random, a whole minute of play: no two answers closer
// than the level's step, and no level faster than eight steps a second.
TEST_P(HonestyTest, NeverStepsFasterThanItsLevel) {
  const OpponentPace pace = PaceOf(GetParam().level);
  EXPECT_GE(pace.step, milliseconds(125));
  ComputerOpponent computer(Player::Black, GetParam().level, GetParam().seed);
  std::mt19937 random(static_cast<unsigned>(GetParam().seed));
  control.OnStartCommand();
  clock.Run(milliseconds(60000), [&](InputTime now) {
    if (random() % 12 == 0) control.OnMove(MoveSource::Pad, Player::White, kFacings[random() % 4]);
    Ask(computer, now);
  });
  ASSERT_GE(answers.size(), 20U);
  for (std::size_t i = 1; i < answers.size(); ++i) {
    EXPECT_GE(answers[i].at - answers[i - 1].at, pace.step) << "answers " << i - 1 << " and " << i;
  }
}

// Two games alike up to a moment from which, in one of them, the charge keeps to the
// computer's row, as White's pushes could bring it: the computer answers alike in both until
// a reaction time after that moment, and otherwise soon after it.
TEST_P(HonestyTest, SeesTheFieldOnlyAReactionTimeLate) {
  const OpponentPace pace = PaceOf(GetParam().level);
  const milliseconds moved{2500};
  std::array<std::vector<Answer>, 2> heard;
  for (const bool chased : {false, true}) {
    ComputerGame game;
    ComputerOpponent computer(Player::Black, GetParam().level, GetParam().seed);
    std::mt19937 random(static_cast<unsigned>(GetParam().seed));
    std::optional<std::int16_t> column;
    game.control.OnStartCommand();
    game.clock.Run(milliseconds(4500), [&](InputTime now) {
      const GameState& state = game.State();
      const Cell black = state.players[Player::Black].cell;
      const Cell white = state.players[Player::White].cell;
      if (chased && now >= InputTime(moved)) {
        if (!column) column = black.x >= 4 ? black.x - 3 : black.x + 3;
        const Cell charge{*column, black.y};
        if (charge != black && charge != white) game.Place(white, black, charge);
      } else if (random() % 12 == 0) {
        game.control.OnMove(MoveSource::Pad, Player::White, kFacings[random() % 4]);
      }
      game.Ask(computer, now);
    });
    heard[chased ? 1 : 0] = game.answers;
  }
  std::size_t same = 0;
  while (same < heard[0].size() && same < heard[1].size() && heard[0][same] == heard[1][same]) {
    ++same;
  }
  // Where the two first part, neither answered before the change could be seen.
  for (const auto& answers : heard) {
    if (same < answers.size()) {
      EXPECT_GE(answers[same].at, InputTime(moved + pace.reaction)) << "answer " << same;
    }
  }
  EXPECT_TRUE(same < heard[0].size() || same < heard[1].size()) << "the change went unseen";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HonestyTest,
    ::testing::Values(HonestyCase{OpponentLevel::Easy, 1}, HonestyCase{OpponentLevel::Easy, 2},
                      HonestyCase{OpponentLevel::Normal, 1}, HonestyCase{OpponentLevel::Normal, 2},
                      HonestyCase{OpponentLevel::Hard, 1}, HonestyCase{OpponentLevel::Hard, 2}),
    HonestyName);

// What is not on the screen does not reach the computer: two games that differ only there
// get the same answers.
struct UnseenCase {
  std::string name;
  std::function<void(settings::SettingsRecord&)> change;
};

class UnseenTest : public ::testing::TestWithParam<UnseenCase> {};

TEST_P(UnseenTest, ChangesNoAnswer) {
  std::array<std::vector<Answer>, 2> heard;
  for (const bool changed : {false, true}) {
    ComputerGame game;
    if (changed) GetParam().change(game.settings);
    ComputerOpponent computer(Player::Black, OpponentLevel::Hard, 7);
    std::mt19937 random(7);
    game.control.OnStartCommand();
    game.clock.Run(milliseconds(30000), [&](InputTime now) {
      if (random() % 10 == 0)
        game.control.OnMove(MoveSource::Pad, Player::White, kFacings[random() % 4]);
      game.Ask(computer, now);
    });
    heard[changed ? 1 : 0] = game.answers;
  }
  ASSERT_FALSE(heard[0].empty());
  EXPECT_EQ(heard[0], heard[1]);
}

INSTANTIATE_TEST_SUITE_P(Screen, UnseenTest,
                         ::testing::Values(UnseenCase{"WinCounts",
                                                      [](settings::SettingsRecord& record) {
                                                        record.whiteWins = 31;
                                                        record.blackWins = 4;
                                                      }},
                                           UnseenCase{"KeyTable",
                                                      [](settings::SettingsRecord& record) {
                                                        record.keys = {87, 65, 68, 83,
                                                                       73, 74, 76, 75};
                                                      }}),
                         [](const ::testing::TestParamInfo<UnseenCase>& info) {
                           return info.param.name;
                         });

// The rules hold the computer as they hold a player: in a pause, under a result box and after
// the game set nothing of it moves; at Resume and at the next Start it plays again.
struct RuleCase {
  std::string name;
  // Brings the game to where the computer must stand still, and runs the clock there.
  std::function<void(ComputerGame&, const std::function<void(milliseconds)>&)> hold;
  // Lets it play again.
  std::function<void(ComputerGame&)> release;
};

class RuleTest : public ComputerGame, public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, StandsStillAndPlaysAgain) {
  settings.stock = 1;
  ComputerSeat seat(control, settings, Player::Black, OpponentLevel::Hard, 3);
  const auto look = [&](InputTime now) { seat.Look(now); };
  control.OnStartCommand();
  clock.Run(milliseconds(1500), look);
  ASSERT_NE(State().players[Player::Black].cell, kHome[Player::Black]) << "it never moved";

  int movesWhileHeld = -1;
  const auto runHeld = [&](milliseconds span) {
    const std::size_t logged = view.log.size();
    clock.Run(span, look);
    movesWhileHeld = 0;
    for (std::size_t i = logged; i < view.log.size(); ++i) {
      if (view.log[i].starts_with("move Black") || view.log[i].starts_with("face Black")) {
        ++movesWhileHeld;
      }
    }
  };
  GetParam().hold(*this, runHeld);
  EXPECT_EQ(movesWhileHeld, 0);

  GetParam().release(*this);
  const Cell before = State().players[Player::Black].cell;
  const std::size_t logged = view.log.size();
  clock.Run(milliseconds(6000), look);
  bool moved = false;
  for (std::size_t i = logged; i < view.log.size(); ++i)
    moved = moved || view.log[i].starts_with("move Black");
  EXPECT_TRUE(moved) << "still at " << before.x << "," << before.y;
}

void HoldInPause(ComputerGame& game, const std::function<void(milliseconds)>& run) {
  game.control.OnStartCommand();
  ASSERT_EQ(game.control.Control(), ControlState::Paused);
  run(milliseconds(4000));
}

// White stands in the charge's row at the next blast: the game ends with his one life, and
// the clock runs on under the box or after its OK.
void HoldUnderTheBox(ComputerGame& game, const std::function<void(milliseconds)>& run,
                     bool afterIt) {
  for (int i = 0; i < 400 && !game.view.boxOpen; ++i) {
    game.Place({0, game.State().charge.y}, game.State().players[Player::Black].cell,
               game.State().charge);
    game.clock.Run(kOpponentThinkPeriod, {});
  }
  ASSERT_TRUE(game.view.boxOpen);
  if (!afterIt) run(milliseconds(3000));
  game.view.CloseBox();
  game.control.OnResultBoxClosed();
  if (afterIt) run(milliseconds(3000));
}

void StartAgain(ComputerGame& game) {
  ASSERT_EQ(game.control.Control(), ControlState::Idle);
  game.control.OnStartCommand();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTest,
    ::testing::Values(
        RuleCase{"PauseThenResume", HoldInPause,
                 [](ComputerGame& game) { game.control.OnStartCommand(); }},
        RuleCase{"ResultBoxThenStart",
                 [](ComputerGame& game, const std::function<void(milliseconds)>& run) {
                   HoldUnderTheBox(game, run, false);
                 },
                 StartAgain},
        RuleCase{"GameSetThenStart",
                 [](ComputerGame& game, const std::function<void(milliseconds)>& run) {
                   HoldUnderTheBox(game, run, true);
                 },
                 StartAgain}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelkomi::game::testing
