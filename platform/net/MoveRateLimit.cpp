/*
 * A token bucket: Take turns the whole intervals passed since the last filling into tokens, capped
 * at burst_, then spends one or refuses.
 */
#include "platform/net/MoveRateLimit.h"

#include <algorithm>

namespace zelkomi::net {

MoveRateLimit::MoveRateLimit(std::uint32_t intervalMs, std::uint32_t burst)
    : intervalMs_(std::max<std::uint32_t>(intervalMs, 1)), burst_(std::max<std::uint32_t>(burst, 1)),
      tokens_(burst_) {}

bool MoveRateLimit::Take(std::uint64_t nowMs) {
  if (!started_ || nowMs < filledAt_) {
    // The first move, or a clock that went back: start from here.
    started_ = true;
    filledAt_ = nowMs;
  }
  const std::uint64_t earned = (nowMs - filledAt_) / intervalMs_;
  if (earned > 0) {
    tokens_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(burst_, tokens_ + earned));
    // The remainder keeps counting: at 33 ms, 70 ms earn 2 tokens and move filledAt_ by 66.
    filledAt_ += earned * intervalMs_;
  }
  if (tokens_ == 0) return false;
  --tokens_;
  return true;
}

}  // namespace zelkomi::net
