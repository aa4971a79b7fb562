#include "game/Playfield.h"

#include <array>

#include "game/Field.h"

namespace zelkomi::game {

namespace {

struct Direction {
  std::int16_t dx;
  std::int16_t dy;
};

// Indexed by facing: up, left, right, down.
constexpr std::array<Direction, 4> kDirections{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

std::int16_t Plus(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

Playfield::Playfield(GameView& view) : view_(view) {}

void Playfield::Reset(Player player) {
  const Cell home = kHome[player];
  view_.SetFacing(player, Facing::Down);
  facings_[player] = Facing::Down;
  view_.MovePicture(PictureOf(player), home);
  state_.players[player].cell = home;
}

void Playfield::ResetField() {
  for (const Player player : kPlayers) Reset(player);
  state_.charge = kCentre;
  view_.MovePicture(Picture::Charge, kCentre);
}

void Playfield::Hit(Player player) {
  PlayerState& hit = state_.players[player];
  --hit.stock;
  hit.blink = kBlinkTicksAfterHit;
  // A blink already running keeps its beat: the other player's blink stays as it was.
  view_.SetTimerEnabled(Timer::Blink, true);
  Reset(player);
}

void Playfield::PlaceCharge(std::int16_t x, std::int16_t y) {
  // A charge sent past an edge lands on the second cell from that edge.
  if (x < 0) x = 1;
  if (x > kLastColumn) x = kLastColumn - 1;
  if (y < 0) y = 1;
  if (y > kLastRow) y = kLastRow - 1;
  state_.charge = {x, y};
  view_.MovePicture(Picture::Charge, state_.charge);

  // White's crush may send him home; Black's test then sees where White went.
  for (const Player player : kPlayers) {
    const PlayerState& under = state_.players[player];
    if (under.cell == state_.charge && under.blink == 0) Hit(player);
  }
}

void Playfield::CentreCharge() { PlaceCharge(kCentre.x, kCentre.y); }

void Playfield::Step(Player player, Facing facing) {
  const Direction direction = kDirections[static_cast<std::size_t>(facing)];

  Cell& cell = state_.players[player].cell;
  const Cell next{Plus(cell.x, direction.dx), Plus(cell.y, direction.dy)};

  // The other player blocks the way, blinking or not: then the player only turns.
  if (state_.players[Opponent(player)].cell != next) {
    if (IsInsideField(next.x, next.y)) cell = next;
    // Also covers a player who stands on the charge at the edge and pushes from under it.
    if (state_.charge == cell) {
      PlaceCharge(Plus(state_.charge.x, direction.dx), Plus(state_.charge.y, direction.dy));
    }
    view_.MovePicture(PictureOf(player), cell);
  }
  view_.SetFacing(player, facing);
  facings_[player] = facing;
}

}  // namespace zelkomi::game
