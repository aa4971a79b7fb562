/*
 * Steps between cells and finds shortest ways over the field. The constructor of Paths runs one
 * breadth-first search that fills two tables, distance and opening direction; later queries only
 * read them.
 */
#include "game/FieldPaths.h"

#include <algorithm>

namespace zelkomi::game {

namespace {

// Indexed by the value of Facing. Opposite directions have indices that add up to 3, which Reverse
// relies on.
constexpr std::array<Cell, 4> kOffsets{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};
constexpr std::int8_t kNoStep = -1;

}  // namespace

Cell Neighbour(Cell cell, Facing facing) {
  const Cell offset = kOffsets[static_cast<std::size_t>(facing)];
  return {static_cast<std::int16_t>(cell.x + offset.x),
          static_cast<std::int16_t>(cell.y + offset.y)};
}

Facing Reverse(Facing facing) { return static_cast<Facing>(3 - static_cast<int>(facing)); }

Cell Bounced(Cell cell) {
  if (cell.x < 0) cell.x = 1;
  if (cell.x > kLastColumn) cell.x = kLastColumn - 1;
  if (cell.y < 0) cell.y = 1;
  if (cell.y > kLastRow) cell.y = kLastRow - 1;
  return cell;
}

Paths::Paths(Cell from, std::span<const Cell> blocked) {
  steps_.fill(kUnreachable);
  firstStep_.fill(kNoStep);
  std::array<bool, kCells> closed{};
  for (const Cell cell : blocked) {
    // Without the check, {-1, 1} would give index 12 and close {12, 0} instead.
    if (Inside(cell)) closed[IndexOf(cell)] = true;
  }
  if (!Inside(from)) return;
  std::array<Cell, kCells> queue{};
  std::size_t head = 0;
  std::size_t tail = 0;
  steps_[IndexOf(from)] = 0;
  queue[tail++] = from;
  while (head < tail) {
    const Cell cell = queue[head++];
    for (const Facing facing : kFacings) {
      const Cell next = Neighbour(cell, facing);
      // A cell gets its distance when queued, so none enters twice and kCells places are enough.
      if (!Inside(next) || closed[IndexOf(next)] || steps_[IndexOf(next)] != kUnreachable) continue;
      steps_[IndexOf(next)] = static_cast<std::int16_t>(steps_[IndexOf(cell)] + 1);
      // Only neighbours of the start record their own direction; farther cells inherit it from the
      // cell before them.
      firstStep_[IndexOf(next)] =
          cell == from ? static_cast<std::int8_t>(facing) : firstStep_[IndexOf(cell)];
      queue[tail++] = next;
    }
  }
}

std::optional<Facing> Paths::FirstStepTo(Cell cell) const {
  if (!Inside(cell) || firstStep_[IndexOf(cell)] == kNoStep) return std::nullopt;
  return static_cast<Facing>(firstStep_[IndexOf(cell)]);
}

}  // namespace zelkomi::game
