#include "platform/units/Rounding.h"

#include <cmath>
#include <limits>

namespace zelkomi::platform {

namespace {

// Worked out by hand rather than with nearbyint, so a changed floating-point rounding mode
// cannot alter a game coordinate. value - floor(value) is exact for every double.
double RoundedHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

template <typename Integer>
bool FitsIn(double rounded) {
  // 2^63 is exact as a double while INT64_MAX is not, so test against the first value beyond.
  constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  constexpr double beyondHighest = -lowest;
  return rounded >= lowest && rounded < beyondHighest;
}

}  // namespace

std::int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = RoundedHalfEven(value);
  if (FitsIn<std::int64_t>(rounded)) return static_cast<std::int64_t>(rounded);
  return rounded < 0.0 ? std::numeric_limits<std::int64_t>::min()
                       : std::numeric_limits<std::int64_t>::max();
}

std::optional<std::int16_t> ToInt16HalfEven(double value) {
  const double rounded = RoundedHalfEven(value);
  if (!FitsIn<std::int16_t>(rounded)) return std::nullopt;  // NaN fails every comparison
  return static_cast<std::int16_t>(rounded);
}

}  // namespace zelkomi::platform
