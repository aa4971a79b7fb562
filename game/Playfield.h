#pragma once

#include <cstdint>

#include "game/GameState.h"
#include "game/GameView.h"
#include "game/Player.h"

namespace zelkomi::game {

// The rules of the field: start cells, turning, stepping, pushing, bouncing, crushing and hits.
// Every operation keeps the pictures on the view in step with the numbers in the state.
class Playfield {
 public:
  explicit Playfield(GameView& view);

  const GameState& State() const { return state_; }
  GameState& State() { return state_; }

  // The player back to his home corner, facing down; never blocked, never a crush.
  void Reset(Player player);
  // Both players home and the charge in the centre, crushing nobody.
  void ResetField();
  // One life less, blinking, and back home.
  void Hit(Player player);
  // Puts the charge on (x, y), bounces it back inside the field and crushes a player under it.
  void PlaceCharge(std::int16_t x, std::int16_t y);
  void CentreCharge();
  // Turn, step and push in one direction.
  void Step(Player player, Facing facing);
  // The picture the player shows: where he last turned.
  Facing FacingOf(Player player) const { return facings_[player]; }

 private:
  GameView& view_;
  GameState state_;
  PerPlayer<Facing> facings_{{Facing::Down, Facing::Down}};
};

}  // namespace zelkomi::game
