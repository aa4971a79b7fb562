#pragma once

#include <cstdint>

#include "game/GameState.h"
#include "game/GameView.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// The rules of the field: start cells, turning, stepping, pushing, bouncing, crushing and hits.
// Every operation keeps the pictures on the view in step with the numbers in the state.
class Playfield {
 public:
  // The moves read the players' keys from the key table on every key press.
  Playfield(GameView& view, const settings::KeyTable& keys);

  const GameState& State() const { return state_; }
  GameState& State() { return state_; }

  void ResetWhite();
  void ResetBlack();
  void ResetField();
  void HitWhite();
  void HitBlack();
  // Puts the charge on (x, y), bounces it back inside the field and crushes a player under it.
  void PlaceCharge(std::int16_t x, std::int16_t y);
  void CentreCharge();
  // Turn, step and push for the player's four keys; every other code is ignored.
  void MoveWhite(std::int16_t keyCode);
  void MoveBlack(std::int16_t keyCode);

 private:
  struct Mover;
  void Move(const Mover& mover, std::int16_t keyCode);

  GameView& view_;
  const settings::KeyTable& keys_;
  GameState state_;
};

}  // namespace zelkomi::game
