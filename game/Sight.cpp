/*
 * Copies one moment of the game, with the blast interval of the settings, into a value that stays
 * as it is when the game moves on.
 */
#include "game/Sight.h"

#include "game/GameControl.h"

namespace zelkomi::game {

Sight SightOf(const GameControl& control, const settings::SettingsRecord& settings) {
  const GameState& state = control.State();
  Sight sight;
  sight.movesCount = control.Playing();
  for (const Player player : kPlayers) {
    const PlayerState& piece = state.players[player];
    // A sight keeps only whether blink ticks are left, not how many: 3 gives true, 0 gives false.
    sight.pieces[player] = {piece.cell, control.FacingOf(player), piece.blink > 0};
    sight.stocks[player] = piece.stock;
  }
  sight.charge = state.charge;
  sight.secondsLeft = state.timeLeft;
  sight.blastInterval = settings::EffectiveBlastInterval(settings);
  sight.blastOnScreen = control.BlastOnScreen();
  return sight;
}

}  // namespace zelkomi::game
