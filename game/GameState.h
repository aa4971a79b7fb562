#pragma once

#include <cstdint>

#include "game/Field.h"
#include "game/Player.h"

namespace zelkomi::game {

// What the game knows of one player.
struct PlayerState {
  Cell cell;
  std::int16_t stock = 0;  // lives left
  std::int16_t blink = 0;  // ticks of blinking left; not 0 means he cannot be hurt
  bool visible = true;     // his picture shows; each blink tick turns it over
  friend bool operator==(const PlayerState&, const PlayerState&) = default;
};

// The numbers of one game, all zero when the window is created.
struct GameState {
  PerPlayer<PlayerState> players;
  Cell charge;
  std::int16_t timeLeft = 0;  // seconds
  friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace zelkomi::game
