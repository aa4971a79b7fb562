#include "platform/sound/PeakLimiter.h"

#include <algorithm>
#include <cstdlib>

namespace zelkomi::platform::sound {
namespace {

// The gain falls by at most this much a frame (from one to nothing in about 6 ms) and rises by
// this much (in about 200 ms): quick enough to meet the blast's first crack, slow enough that
// the tune beneath does not pump.
constexpr float kAttackPerFrame = 1.0f / 256;
constexpr float kReleasePerFrame = 1.0f / 8820;

}  // namespace

void PeakLimiter::Apply(std::span<const std::int32_t> sum, std::span<std::int16_t> out,
                        std::span<float> scratch) {
  const std::size_t frames = sum.size() / 2;
  // The gain each frame allows, then lowered ahead of each loud frame so the gain can glide
  // down to it.
  std::span<float> allowed = scratch.first(frames);
  float next = 1.0f;
  for (std::size_t i = frames; i-- > 0;) {
    const std::int32_t peak = std::max(std::abs(sum[2 * i]), std::abs(sum[2 * i + 1]));
    const float own = peak > kLimiterCeiling
                          ? static_cast<float>(kLimiterCeiling) / static_cast<float>(peak)
                          : 1.0f;
    next = std::min(own, next + kAttackPerFrame);
    allowed[i] = next;
  }
  for (std::size_t i = 0; i < frames; ++i) {
    gain_ = std::min(allowed[i], gain_ + kReleasePerFrame);
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const std::int32_t sample = sum[2 * i + channel];
      const auto scaled =
          gain_ >= 1.0f ? sample : static_cast<std::int32_t>(static_cast<float>(sample) * gain_);
      out[2 * i + channel] =
          static_cast<std::int16_t>(std::clamp(scaled, -kLimiterCeiling, kLimiterCeiling));
    }
  }
  gain_ = std::min(gain_, 1.0f);
}

}  // namespace zelkomi::platform::sound
