#pragma once

#include <optional>
#include <vector>

#include "game/HeldMoves.h"

namespace zelkomi::game {

// The desktop's key repeat, learnt from the repeats it sends of a held key, for a desktop that
// cannot be asked (a Wayland compositor tells its repeat to the toolkit alone): the delay is
// the time from a press to its first repeat, the interval the time between the next ones.
class RepeatLearner {
 public:
  // A key went down, or the desktop repeated it (`desktopRepeat`). Once a press has been
  // followed by three repeats of the same key, gives what they show.
  std::optional<RepeatTiming> Heard(int physicalKey, bool desktopRepeat, InputTime now);

 private:
  static constexpr std::size_t kRepeatsToLearnFrom = 3;

  std::optional<int> key_;
  InputTime pressedAt_{};
  std::vector<InputTime> repeats_;
};

}  // namespace zelkomi::game
