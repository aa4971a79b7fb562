#pragma once

#include <cstdint>
#include <optional>

#include "game/ComputerOpponent.h"
#include "game/GameControl.h"
#include "game/HeldMoves.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// The computer at one player's seat, which mutes that player's keys and pad: it looks at the
// game each think period and moves through the same entry as every other source. Each game gets a
// computer of its own, seeded from the seat's seed and the game's number.
class ComputerSeat {
 public:
  ComputerSeat(GameControl& control, const settings::SettingsRecord& settings, Player player,
               OpponentLevel level, std::uint64_t seed);
  // The seat goes back to the keyboard and the pad.
  ~ComputerSeat();
  ComputerSeat(const ComputerSeat&) = delete;
  ComputerSeat& operator=(const ComputerSeat&) = delete;

  void Look(InputTime now);

  Player Seat() const { return player_; }
  OpponentLevel Level() const { return level_; }

 private:
  GameControl& control_;
  const settings::SettingsRecord& settings_;
  Player player_;
  OpponentLevel level_;
  std::uint64_t seed_;
  std::uint64_t games_ = 0;
  ControlState lastControl_ = ControlState::Idle;
  std::optional<ComputerOpponent> opponent_;
};

}  // namespace zelkomi::game
