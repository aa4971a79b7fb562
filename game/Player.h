#pragma once

#include <array>
#include <cstddef>

namespace zelkomi::game {

enum class Player { White, Black };

// Both players, White first: wherever the two are handled in turn, White goes first.
inline constexpr std::array<Player, 2> kPlayers{Player::White, Player::Black};

constexpr Player Opponent(Player player) {
  return player == Player::White ? Player::Black : Player::White;
}

constexpr std::size_t IndexOf(Player player) { return player == Player::White ? 0 : 1; }

// One value for each player, reached by the player.
template <typename T>
struct PerPlayer {
  std::array<T, 2> values{};

  constexpr T& operator[](Player player) { return values[IndexOf(player)]; }
  constexpr const T& operator[](Player player) const { return values[IndexOf(player)]; }

  friend bool operator==(const PerPlayer&, const PerPlayer&) = default;
};

}  // namespace zelkomi::game
