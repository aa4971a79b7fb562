#pragma once

#include <cstdint>
#include <optional>

#include "game/GameState.h"
#include "game/GameView.h"
#include "game/Player.h"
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

  // The player back to his home corner, facing down; never blocked, never a crush.
  void Reset(Player player);
  // Both players home and the charge in the centre, crushing nobody.
  void ResetField();
  // One life less, blinking, and back home.
  void Hit(Player player);
  // Puts the charge on (x, y), bounces it back inside the field and crushes a player under it.
  void PlaceCharge(std::int16_t x, std::int16_t y);
  void CentreCharge();
  // Turn, step and push for the player's four keys; every other code is ignored, and so is 0,
  // the code of no key, whatever entry holds it.
  void Move(Player player, std::int16_t keyCode);
  // The player whose entry holds the code first in the table (White's come first); nobody
  // for 0.
  std::optional<Player> PlayerOfKey(std::int16_t keyCode) const;
  // Turn, step and push in one direction, whatever the keys.
  void Step(Player player, Facing facing);
  // The picture the player shows: where he last turned.
  Facing FacingOf(Player player) const { return facings_[player]; }

 private:
  GameView& view_;
  const settings::KeyTable& keys_;
  GameState state_;
  PerPlayer<Facing> facings_{{Facing::Down, Facing::Down}};
};

}  // namespace zelkomi::game
