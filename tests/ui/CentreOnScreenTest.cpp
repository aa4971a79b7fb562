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
    ::testing::Values(CentreCase{15360, 6240, 4560},  // whole
                      CentreCase{15365, 6240, 4562},  // 4562.5 -> 4562
                      CentreCase{15367, 6240, 4564},  // 4563.5 -> 4564
                      CentreCase{6235, 6240, -2},     // smaller screen: -2.5 -> -2
                      CentreCase{6233, 6240, -4},     // -3.5 -> -4
                      CentreCase{6240, 6240, 0},
                      CentreCase{71774, 6240, 32767},  // the last 16-bit value
                      CentreCase{71777, 6240,
                                 32768},  // 32768.5: too big for 16 bits, simply centred
                      CentreCase{80003, 6240, 36882},  // 36881.5 -> 36882
                      CentreCase{0, 70000, -35000}));  // a window far larger than the screen

struct WindowCase {
  QSize size;
  QPoint expected;
};

class CentreOnScreenTest : public ::testing::TestWithParam<WindowCase> {};

// On the 800 x 800 screen of the offscreen platform. The spare room is halved in twips with
// halves to even, then brought back to whole pixels: 417 px wide leaves 5745 twips, half of it
// 2872.5 -> 2872 twips = 191.47 px -> 191, where halving in pixels would give 191.5 -> 192.
TEST_P(CentreOnScreenTest, PutsTheWindowInTheMiddleOfThePrimaryScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
  QWidget window;
  window.resize(GetParam().size);
  CentreOnScreen(window);
  EXPECT_EQ(window.pos(), GetParam().expected);
  EXPECT_EQ(window.size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CentreOnScreenTest,
                         ::testing::Values(WindowCase{{416, 307}, {192, 247}},
                                           WindowCase{{417, 300}, {191, 250}},
                                           WindowCase{{419, 301}, {191, 249}},
                                           WindowCase{{900, 900}, {-50, -50}}));

}  // namespace
}  // namespace zelkomi::ui
