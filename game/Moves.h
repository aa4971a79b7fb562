#pragma once

#include <cstdint>

#include "game/Player.h"

namespace zelkomi::game {

// Which way a player faces and moves; the numbers are his pictures' indices and the order of
// his keys in the key table.
enum class Facing : std::int16_t { Up = 0, Left = 1, Right = 2, Down = 3 };

inline constexpr Facing kFacings[] = {Facing::Up, Facing::Left, Facing::Right, Facing::Down};

// One step of one player: what a key, a pad, the computer or a peer asks for.
struct Move {
  Player player = Player::White;
  Facing facing = Facing::Down;
  friend bool operator==(const Move&, const Move&) = default;
};

// Where a move comes from. Every source hands its moves to the game the same way
// (GameControl::OnMove), so a move does the same whoever makes it.
enum class MoveSource { Keyboard, Pad, Computer, Network };

// Who plays a player: someone at this machine with the keyboard and his pad (both players,
// until told otherwise), the computer, or a player on another machine. The moves of every
// other source move nobody for him.
enum class Seat { Local, Computer, Network };

constexpr bool SeatTakes(Seat seat, MoveSource source) {
  switch (seat) {
    case Seat::Local: return source == MoveSource::Keyboard || source == MoveSource::Pad;
    case Seat::Computer: return source == MoveSource::Computer;
    case Seat::Network: return source == MoveSource::Network;
  }
  return false;
}

}  // namespace zelkomi::game
