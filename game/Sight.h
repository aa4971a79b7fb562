#pragma once

#include <cstdint>

#include "game/Field.h"
#include "game/GameView.h"
#include "game/Player.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

class GameControl;

struct PieceSight {
  Cell cell;
  Facing facing = Facing::Down;
  bool blinking = false;
  friend bool operator==(const PieceSight&, const PieceSight&) = default;
};

// What a player at the screen has of a game at one moment, and nothing more: where the pieces
// and the charge are and which way the pieces face, who blinks, the lives left, the title's
// seconds, the blast interval of the settings, and whether a blast's cross is on view. A
// running game shows no pause message and no result box: then the moves count.
struct Sight {
  bool movesCount = false;
  PerPlayer<PieceSight> pieces;
  Cell charge;
  PerPlayer<std::int16_t> stocks;
  std::int16_t secondsLeft = 0;
  std::int16_t blastInterval = settings::kDefaultBlastInterval;
  bool blastOnScreen = false;
  friend bool operator==(const Sight&, const Sight&) = default;
};

Sight SightOf(const GameControl& control, const settings::SettingsRecord& settings);

}  // namespace zelkomi::game
