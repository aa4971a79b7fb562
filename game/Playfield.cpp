#include "game/Playfield.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/Field.h"

namespace zelkomi::game {

namespace {

struct Direction {
  std::int16_t dx;
  std::int16_t dy;
};

// Indexed by facing: up, left, right, down.
constexpr std::array<Direction, 4> kDirections{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};
constexpr std::size_t kKeysPerPlayer = 4;

std::int16_t Plus(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

// One move algorithm serves both players: it is told whose numbers and picture to use.
struct Playfield::Mover {
  std::int16_t GameState::*x;
  std::int16_t GameState::*y;
  std::int16_t GameState::*otherX;
  std::int16_t GameState::*otherY;
  Player player;
  Picture picture;
  std::size_t firstKey;
};

Playfield::Playfield(GameView& view, const settings::KeyTable& keys) : view_(view), keys_(keys) {}

void Playfield::ResetWhite() {
  view_.SetFacing(Player::White, Facing::Down);
  view_.MovePicture(Picture::White, CellToTwips(kWhiteHome.x), CellToTwips(kWhiteHome.y));
  state_.WhiteX = kWhiteHome.x;
  state_.WhiteY = kWhiteHome.y;
}

void Playfield::ResetBlack() {
  view_.SetFacing(Player::Black, Facing::Down);
  view_.MovePicture(Picture::Black, CellToTwips(kBlackHome.x), CellToTwips(kBlackHome.y));
  state_.BlackX = kBlackHome.x;
  state_.BlackY = kBlackHome.y;
}

void Playfield::ResetField() {
  ResetWhite();
  ResetBlack();
  state_.ChargeX = kCentre.x;
  state_.ChargeY = kCentre.y;
  view_.MovePicture(Picture::Charge, CellToTwips(kCentre.x), CellToTwips(kCentre.y));
}

void Playfield::HitWhite() {
  --state_.WhiteStock;
  state_.WhiteBlink = kBlinkTicksAfterHit;
  ResetWhite();
}

void Playfield::HitBlack() {
  --state_.BlackStock;
  state_.BlackBlink = kBlinkTicksAfterHit;
  ResetBlack();
}

void Playfield::PlaceCharge(std::int16_t x, std::int16_t y) {
  // A charge sent past an edge lands on the second cell from that edge.
  if (x < 0) x = 1;
  if (x > kLastColumn) x = kLastColumn - 1;
  if (y < 0) y = 1;
  if (y > kLastRow) y = kLastRow - 1;
  state_.ChargeX = x;
  state_.ChargeY = y;
  view_.MovePicture(Picture::Charge, CellToTwips(x), CellToTwips(y));

  if (x == state_.WhiteX && y == state_.WhiteY && state_.WhiteBlink == 0) HitWhite();
  if (x == state_.BlackX && y == state_.BlackY && state_.BlackBlink == 0) HitBlack();
}

void Playfield::CentreCharge() { PlaceCharge(kCentre.x, kCentre.y); }

void Playfield::MoveWhite(std::int16_t keyCode) {
  static constexpr Mover kWhite{&GameState::WhiteX,
                                &GameState::WhiteY,
                                &GameState::BlackX,
                                &GameState::BlackY,
                                Player::White,
                                Picture::White,
                                0};
  Move(kWhite, keyCode);
}

void Playfield::MoveBlack(std::int16_t keyCode) {
  static constexpr Mover kBlack{&GameState::BlackX, &GameState::BlackY, &GameState::WhiteX,
                                &GameState::WhiteY, Player::Black,      Picture::Black,
                                kKeysPerPlayer};
  Move(kBlack, keyCode);
}

void Playfield::Move(const Mover& mover, std::int16_t keyCode) {
  // The player's keys are up, left, right, down in the table; where one code stands for two
  // directions, the first wins.
  const auto keys = std::span(keys_).subspan(mover.firstKey, kKeysPerPlayer);
  const auto key = std::ranges::find(keys, keyCode);
  if (key == keys.end()) return;
  const auto facingIndex = static_cast<std::size_t>(key - keys.begin());
  const Direction direction = kDirections[facingIndex];

  std::int16_t& x = state_.*mover.x;
  std::int16_t& y = state_.*mover.y;
  const std::int16_t nextX = Plus(x, direction.dx);
  const std::int16_t nextY = Plus(y, direction.dy);

  // The other player blocks the way, blinking or not: then the player only turns.
  const bool blocked = state_.*mover.otherX == nextX && state_.*mover.otherY == nextY;
  if (!blocked) {
    if (IsInsideField(nextX, nextY)) {
      x = nextX;
      y = nextY;
    }
    // Also covers a player who stands on the charge at the edge and pushes from under it.
    if (state_.ChargeX == x && state_.ChargeY == y) {
      PlaceCharge(Plus(state_.ChargeX, direction.dx), Plus(state_.ChargeY, direction.dy));
    }
    view_.MovePicture(mover.picture, CellToTwips(x), CellToTwips(y));
  }
  view_.SetFacing(mover.player, static_cast<Facing>(facingIndex));
}

}  // namespace zelkomi::game
