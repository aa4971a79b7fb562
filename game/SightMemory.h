#pragma once

#include <deque>
#include <optional>

#include "game/HeldMoves.h"
#include "game/Sight.h"

namespace zelkomi::game {

// What a player has taken in of the field: each sight reaches him a reaction time after it
// was on the screen. Until the first one has, he has seen nothing.
class SightMemory {
 public:
  explicit SightMemory(std::chrono::milliseconds reaction) : reaction_(reaction) {}

  void Look(const Sight& sight, InputTime now);
  // The newest sight that is at least a reaction time old, and when it was on the screen.
  struct Seen {
    InputTime at;
    Sight sight;
  };
  std::optional<Seen> TakenIn() const;

 private:
  std::chrono::milliseconds reaction_;
  std::deque<Seen> seen_;
  InputTime now_{};
};

}  // namespace zelkomi::game
