#pragma once

#include <cstdint>

#include "game/Player.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// The record keeps a win count for each player in fields of their own, in the order of the
// settings file; everywhere else they are reached by the player.
constexpr std::int16_t& WinsOf(settings::SettingsRecord& record, Player player) {
  return player == Player::White ? record.whiteWins : record.blackWins;
}
constexpr std::int16_t WinsOf(const settings::SettingsRecord& record, Player player) {
  return player == Player::White ? record.whiteWins : record.blackWins;
}

}  // namespace zelkomi::game
