#include "game/KeyMoves.h"

#include <algorithm>

namespace zelkomi::game {

namespace {
// What a file written elsewhere may hold for a key without a code.
constexpr std::int16_t kNoKey = 0;
}  // namespace

std::optional<Move> MoveOfKey(const settings::KeyTable& keys, std::int16_t keyCode) {
  if (keyCode == kNoKey) return std::nullopt;
  const auto key = std::ranges::find(keys, keyCode);
  if (key == keys.end()) return std::nullopt;
  const auto entry = static_cast<std::size_t>(key - keys.begin());
  return Move{entry < settings::kKeysPerPlayer ? Player::White : Player::Black,
              static_cast<Facing>(entry % settings::kKeysPerPlayer)};
}

}  // namespace zelkomi::game
