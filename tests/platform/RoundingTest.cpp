/*
 * Pins down rounding to the nearest integer with ties going to the even neighbour, first into 64
 * bits and then into 16. The two widths differ when a value does not fit: the 64-bit function
 * stays at the nearer limit and turns NaN into 0, while the 16-bit one gives no value at all. Each
 * table pairs an input with its exact result.
 */
#include "platform/units/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace zelkomi::platform {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::vector<std::pair<double, std::int64_t>> cases{
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0.49999999999999994, 0},  // adding 0.5 first would round this up to 1
      {123.5, 124},
      {124.5, 124},
      {4503599627370495.5, 4503599627370496},  // 2^52 - 0.5: the last doubles with halves
      {4503599627370494.5, 4503599627370494},
      {9007199254740993.0, 9007199254740992},  // not a double: stored as 2^53
      {1e18, 1000000000000000000},
      {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
  };
  // Seventeen digits tell any two doubles apart; with fewer, 0.49999999999999994 would be reported
  // as 0.5.
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(RoundHalfEven(value), expected) << std::setprecision(17) << value;
}

TEST(RoundHalfEven, StaysAtTheLimitsBeyondThe64BitRange) {
  constexpr auto highest = std::numeric_limits<std::int64_t>::max();
  constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
  // One more than the highest std::int64_t, so converting it directly would be undefined
  // behaviour.
  EXPECT_EQ(RoundHalfEven(9223372036854775808.0), highest);  // 2^63
  EXPECT_EQ(RoundHalfEven(1e300), highest);
  EXPECT_EQ(RoundHalfEven(INFINITY), highest);
  EXPECT_EQ(RoundHalfEven(-1e300), lowest);
  EXPECT_EQ(RoundHalfEven(-INFINITY), lowest);
  EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

// The range is checked after rounding, not before: -32768.5 lies below the lowest value but ties
// to the even -32768 and fits, while 32767.5 ties to 32768 and does not.
TEST(ToInt16HalfEven, GivesNothingWhenTheRoundedValueDoesNotFit) {
  const std::vector<std::pair<double, std::optional<std::int16_t>>> cases{
      {0.5, 0},
      {1.5, 2},
      {-2.5, -2},
      {32767.0, 32767},
      {32767.4, 32767},
      {32766.5, 32766},
      {32767.5, std::nullopt},  // rounds to 32768
      {32768.0, std::nullopt},
      {-32768.0, -32768},
      {-32768.5, -32768},
      {-32768.6, std::nullopt},
      {-32769.0, std::nullopt},
      {1e9, std::nullopt},
      {INFINITY, std::nullopt},
      {-INFINITY, std::nullopt},
      {std::nan(""), std::nullopt},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(ToInt16HalfEven(value), expected) << std::setprecision(17) << value;
}

}  // namespace
}  // namespace zelkomi::platform
