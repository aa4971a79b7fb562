#pragma once

#include <cstdint>

#include "game/Player.h"

namespace zelkomi::game {

// The field is 13 x 9 cells; where a cell lies on the window is the window's business.
inline constexpr std::int16_t kColumns = 13;
inline constexpr std::int16_t kRows = 9;
inline constexpr std::int16_t kLastColumn = kColumns - 1;
inline constexpr std::int16_t kLastRow = kRows - 1;

struct Cell {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Each player's home corner, where he starts and where a hit sends him back.
inline constexpr PerPlayer<Cell> kHome{{Cell{0, 0}, Cell{kLastColumn, kLastRow}}};
inline constexpr Cell kCentre{6, 4};

constexpr bool IsInsideField(int x, int y) {
  return x >= 0 && x <= kLastColumn && y >= 0 && y <= kLastRow;
}

// A hit player blinks for this many ticks of the 200 ms blink timer, safe from harm meanwhile.
inline constexpr std::int16_t kBlinkTicksAfterHit = 10;

}  // namespace zelkomi::game
