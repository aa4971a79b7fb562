#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/CentreOnScreen.h"

namespace zelkomi::ui {
namespace {

struct CentreCase {
  int screenTwips;
  int windowTwips;
  int expected;
};

class CentredCoordinateTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredCoordinateTest, HalvesGoToTheEvenNeighbour) {
  const auto [screen, window, expected] = GetParam();
  EXPECT_EQ(CentredCoordinate(screen, window), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CentredCoordinateTest,
    ::testing::Values(
        CentreCase{15360, 6240, 4560},      // whole
        CentreCase{15365, 6240, 4562},      // 4562.5 -> 4562
        CentreCase{15367, 6240, 4564},      // 4563.5 -> 4564
        CentreCase{6235, 6240, -2},         // smaller screen: -2.5 -> -2
        CentreCase{6233, 6240, -4},         // -3.5 -> -4
        CentreCase{6240, 6240, 0},
        CentreCase{71774, 6240, 32767},     // the last 16-bit value
        CentreCase{71777, 6240, 32768},     // 32768.5: too big for 16 bits, simply centred
        CentreCase{80003, 6240, 36882},     // 36881.5 -> 36882
        CentreCase{0, 70000, -35000}));     // a window far larger than the screen

TEST(CentreOnScreenTest, MovesTheWindowToTheMiddleOfThePrimaryScreen) {
  QWidget window;
  window.resize(417, 300);
  CentreOnScreen(window);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Each half of the spare room in twips, halves to even, then back to whole pixels.
  const double left = CentredCoordinate(screen.width() * 15, 417 * 15) / 15.0;
  const double top = CentredCoordinate(screen.height() * 15, 300 * 15) / 15.0;
  EXPECT_NEAR(window.x(), screen.left() + left, 0.5);
  EXPECT_NEAR(window.y(), screen.top() + top, 0.5);
  EXPECT_EQ(window.size(), QSize(417, 300));
}

}  // namespace
}  // namespace zelkomi::ui
