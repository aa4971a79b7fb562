#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/Field.h"
#include "game/Moves.h"

namespace zelkomi::game {

inline constexpr int kCells = kColumns * kRows;
inline constexpr std::int16_t kUnreachable = 1000;

// The cell one step away in a direction; it may lie outside the field.
Cell Neighbour(Cell cell, Facing facing);
Facing Reverse(Facing facing);
// Where a charge pushed onto this cell comes to rest: one sent past an edge bounces back to
// the second cell from it.
Cell Bounced(Cell cell);
// Same row or same column: a blast of a charge on one cell hits the other.
constexpr bool InLine(Cell a, Cell b) { return a.x == b.x || a.y == b.y; }
constexpr bool Inside(Cell cell) { return IsInsideField(cell.x, cell.y); }
constexpr int IndexOf(Cell cell) { return cell.y * kColumns + cell.x; }
constexpr int Spacing(Cell a, Cell b) {
  return (a.x > b.x ? a.x - b.x : b.x - a.x) + (a.y > b.y ? a.y - b.y : b.y - a.y);
}

// Steps from one cell to every cell of the field, around the cells that block the way, and
// the first step of a shortest way there.
class Paths {
 public:
  Paths(Cell from, std::span<const Cell> blocked);
  std::int16_t StepsTo(Cell cell) const { return steps_[IndexOf(cell)]; }
  // Nothing for the starting cell and for a cell that cannot be reached.
  std::optional<Facing> FirstStepTo(Cell cell) const;

 private:
  std::array<std::int16_t, kCells> steps_;
  std::array<std::int8_t, kCells> firstStep_;
};

}  // namespace zelkomi::game
