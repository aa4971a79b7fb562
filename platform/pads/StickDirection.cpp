#include "platform/pads/StickDirection.h"

#include <cstdlib>

namespace zelkomi::platform {

namespace {

constexpr int kTakeAt = 16384;     // half the way out
constexpr int kKeepAbove = 12288;  // three eighths
constexpr int kLead = 4096;        // what the other axis must lead by across a diagonal

// How far the stick is out towards a direction; negative when it points the other way.
int Towards(PadDirection direction, int x, int y) {
  switch (direction) {
    case PadDirection::Up: return -y;
    case PadDirection::Left: return -x;
    case PadDirection::Right: return x;
    case PadDirection::Down: return y;
  }
  return 0;
}

// The direction of the axis that is out further.
PadDirection Leading(int x, int y) {
  if (std::abs(x) > std::abs(y)) return x < 0 ? PadDirection::Left : PadDirection::Right;
  return y < 0 ? PadDirection::Up : PadDirection::Down;
}

}  // namespace

std::optional<PadDirection> StickDirection(int x, int y, std::optional<PadDirection> held) {
  const PadDirection leading = Leading(x, y);
  const int leadingWay = Towards(leading, x, y);
  if (held && Towards(*held, x, y) >= kKeepAbove) {
    const bool otherLeadsClearly =
        leading != *held && leadingWay >= kTakeAt && leadingWay - Towards(*held, x, y) >= kLead;
    return otherLeadsClearly ? leading : *held;
  }
  if (leadingWay >= kTakeAt) return leading;
  return std::nullopt;
}

}  // namespace zelkomi::platform
