#pragma once

#include <cstdint>
#include <span>

// Keeps a sum of sounds (the tune and the blasts over it) within 16 bits without clipping:
// where the sum would pass the ceiling the gain eases down to just below it, within the
// buffer, ahead of the loud frame, and comes back up slowly after. A sum that never reaches
// the ceiling passes unchanged, sample for sample.
namespace zelkomi::platform::sound {

// The loudest sample the limiter lets out, a little under full scale.
inline constexpr std::int32_t kLimiterCeiling = 32000;

class PeakLimiter {
 public:
  // `sum` and `out` hold the same count of interleaved stereo samples; `scratch` at least one
  // float a frame (the audio thread must not allocate).
  void Apply(std::span<const std::int32_t> sum, std::span<std::int16_t> out,
             std::span<float> scratch);
  // Whether the gain is back at one: a sum within the ceiling would pass unchanged.
  bool Resting() const { return gain_ >= 1.0f; }

 private:
  float gain_ = 1.0f;
};

}  // namespace zelkomi::platform::sound
