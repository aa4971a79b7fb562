#include "game/SightMemory.h"

namespace zelkomi::game {

void SightMemory::Look(const Sight& sight, InputTime now) {
  now_ = now;
  seen_.push_back({now, sight});
  // Only the newest of the sights old enough is needed.
  while (seen_.size() >= 2 && seen_[1].at <= now - reaction_) seen_.pop_front();
}

std::optional<SightMemory::Seen> SightMemory::TakenIn() const {
  if (seen_.empty() || seen_.front().at > now_ - reaction_) return std::nullopt;
  return seen_.front();
}

}  // namespace zelkomi::game
