#include "game/RepeatLearner.h"

namespace zelkomi::game {

std::optional<RepeatTiming> RepeatLearner::Heard(int physicalKey, bool desktopRepeat,
                                                 InputTime now) {
  if (!desktopRepeat) {
    key_ = physicalKey;
    pressedAt_ = now;
    repeats_.clear();
    return std::nullopt;
  }
  // A repeat of another key than the one pressed last, or of one already learnt from.
  if (key_ != physicalKey) return std::nullopt;
  repeats_.push_back(now);
  if (repeats_.size() < kRepeatsToLearnFrom) return std::nullopt;
  key_.reset();
  const auto delay = repeats_.front() - pressedAt_;
  const auto interval = (repeats_.back() - repeats_.front()) / (kRepeatsToLearnFrom - 1);
  // Repeats that came all at once (a stalled event loop) show nothing.
  if (interval.count() <= 0) return std::nullopt;
  return RepeatTiming{delay, interval, true};
}

}  // namespace zelkomi::game
