#pragma once

#include <optional>

namespace zelkomi::platform {

// Which way a pad points, in the order of the players' facings: up, left, right, down.
enum class PadDirection { Up, Left, Right, Down };

// Where a stick points as one of the four directions, from its two axes (-32768 to 32767,
// negative left and up), given the direction it held so far. Near the centre it points
// nowhere. It takes a direction only past half its way and keeps it until it comes back
// within three eighths, so a stick held near the edge of the dead zone does not chatter;
// across a diagonal it changes only once the other axis leads clearly.
std::optional<PadDirection> StickDirection(int x, int y, std::optional<PadDirection> held);

}  // namespace zelkomi::platform
