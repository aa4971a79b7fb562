#include "platform/units/Twips.h"

#include <gtest/gtest.h>

namespace zelkomi::platform {
namespace {

TEST(Twips, FifteenMakeAPixel) {
  // The field: 13 x 9 cells of 32 pixels, 6240 x 4320 twips.
  EXPECT_EQ(PixelsToTwips(13 * 32), 6240);
  EXPECT_EQ(PixelsToTwips(9 * 32), 4320);
  EXPECT_EQ(PixelsToTwips(-2), -30);
  EXPECT_DOUBLE_EQ(TwipsToPixels(6240), 416.0);
  EXPECT_DOUBLE_EQ(TwipsToPixels(480), 32.0);
  EXPECT_DOUBLE_EQ(TwipsToPixels(1852.5), 123.5);  // the overlay's left edge
  EXPECT_DOUBLE_EQ(TwipsToPixels(7), 7.0 / 15.0);
  static_assert(PixelsToTwips(288) == 4320, "usable in constant expressions");
  static_assert(TwipsToPixels(4320) == 288.0, "usable in constant expressions");
}

}  // namespace
}  // namespace zelkomi::platform
