/*
 * Tells a held key's repeats from new presses by the last press stored for that key.
 */
#include "game/PressedKeys.h"

namespace zelkomi::game {

bool PressedKeys::IsRepeat(int physicalKey, std::uint64_t time, bool flagged) {
  if (physicalKey == 0) return flagged;
  const auto found = down_.find(physicalKey);
  // Without this, a second look at a first press would find its own entry and call it a repeat.
  if (found != down_.end() && found->second.time == time) return found->second.repeat;
  const bool repeat = flagged || found != down_.end();
  down_[physicalKey] = Press{.time = time, .repeat = repeat};
  return repeat;
}

void PressedKeys::Released(int physicalKey, bool flagged) {
  if (!flagged) down_.erase(physicalKey);
}

}  // namespace zelkomi::game
