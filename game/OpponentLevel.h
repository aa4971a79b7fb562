#pragma once

#include <chrono>
#include <optional>

#include "game/Player.h"

namespace zelkomi::game {

enum class OpponentLevel { Easy, Normal, Hard };

// How fast a level is, as a person is: how long it takes to see a change on the field, and
// how often it can step at most. No level steps more than 8 times a second.
struct OpponentPace {
  std::chrono::milliseconds reaction;
  std::chrono::milliseconds step;
};

constexpr OpponentPace PaceOf(OpponentLevel level) {
  using std::chrono::milliseconds;
  switch (level) {
    case OpponentLevel::Easy: return {milliseconds(600), milliseconds(300)};
    case OpponentLevel::Normal: return {milliseconds(350), milliseconds(200)};
    case OpponentLevel::Hard: return {milliseconds(200), milliseconds(150)};
  }
  return {milliseconds(600), milliseconds(300)};
}

// Who plays whom: two players at the keyboard, or the computer at one seat at a level.
struct OpponentChoice {
  std::optional<Player> computer;
  OpponentLevel level = OpponentLevel::Normal;
  friend bool operator==(const OpponentChoice&, const OpponentChoice&) = default;
};

// How often the computer looks at the field and may answer: as often as its steps and its
// reactions need, each a whole number of looks, and seldom enough that a game against it costs
// the window little more than one between two people.
inline constexpr std::chrono::milliseconds kOpponentThinkPeriod{50};

}  // namespace zelkomi::game
