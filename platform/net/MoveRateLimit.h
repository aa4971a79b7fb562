#pragma once

#include <cstdint>

namespace zelkomi::net {

// Moves from the network at a person's pace at most: a held key's repeat. A bucket of a few
// moves, filled again one move per interval: presses held up behind a lost datagram arrive
// together once it is sent again, and the bucket lets such a bunch through.
class MoveRateLimit {
 public:
  // The desktop's fastest held-key repeat the game expects: 30 a second.
  static constexpr std::uint32_t kDefaultIntervalMs = 33;
  static constexpr std::uint32_t kBurst = 10;

  explicit MoveRateLimit(std::uint32_t intervalMs = kDefaultIntervalMs, std::uint32_t burst = kBurst);

  // Whether a move that arrives at this time (milliseconds of a steady clock) is taken.
  bool Take(std::uint64_t nowMs);

 private:
  std::uint32_t intervalMs_;
  std::uint32_t burst_;
  std::uint32_t tokens_;
  std::uint64_t filledAt_ = 0;
  bool started_ = false;
};

}  // namespace zelkomi::net
