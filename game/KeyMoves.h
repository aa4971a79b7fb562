#pragma once

#include <cstdint>
#include <optional>

#include "game/Moves.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// What a key-down stands for: the move of the first entry in the key table that holds its code
// (White's entries come first, and within a player up, left, right, down), or nothing. Code 0,
// a key without a code, is nobody's whatever entry holds it. The window resolves each key once,
// here, as it comes in; everything after it deals in moves.
std::optional<Move> MoveOfKey(const settings::KeyTable& keys, std::int16_t keyCode);

}  // namespace zelkomi::game
