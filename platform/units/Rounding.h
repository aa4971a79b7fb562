#pragma once

#include <cstdint>
#include <optional>

namespace zelkomi::platform {

// The nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4). Beyond the
// 64-bit range the result stays at its limit; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// The same rounding into a 16-bit number; nullopt when the result does not fit (or for NaN).
std::optional<std::int16_t> ToInt16HalfEven(double value);

}  // namespace zelkomi::platform
