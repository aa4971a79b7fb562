/*
 * Checks how a stick's position becomes one of four directions or none, given the direction held
 * so far. One parameterised test runs over a table of positions; positive x is right and positive
 * y is down. The held direction matters because letting go and changing axis have other thresholds
 * than starting does, which keeps a stick near a border from flickering.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/pads/StickDirection.h"

namespace zelkomi::platform {
namespace {

using Direction = std::optional<PadDirection>;

struct StickCase {
  const char* name;
  int x;
  int y;
  Direction held;
  Direction expected;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const StickCase& stickCase, std::ostream* out) { *out << stickCase.name; }

class StickDirectionTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirectionTest, PointsOneOfFourWaysOrNone) {
  EXPECT_EQ(StickDirection(GetParam().x, GetParam().y, GetParam().held), GetParam().expected);
}

constexpr auto kUp = PadDirection::Up;
constexpr auto kLeft = PadDirection::Left;
constexpr auto kRight = PadDirection::Right;
constexpr auto kDown = PadDirection::Down;

// Starting takes 16384, half of 32768, and 16383 is too little. A held direction lasts down to
// three eighths, 12288, so 13000 keeps it and 12287 drops it. Against a held right, down at 23000
// does not win over 22000 but does over 18000.
const StickCase kCases[] = {
    {"AtRest", 0, 0, std::nullopt, std::nullopt},
    {"ALittleOutIsNothing", 12000, -9000, std::nullopt, std::nullopt},
    {"HalfWayRight", 16384, 0, std::nullopt, kRight},
    {"FullLeft", -32768, 0, std::nullopt, kLeft},
    {"FullUp", 0, -32768, std::nullopt, kUp},
    {"FullDown", 0, 32767, std::nullopt, kDown},
    {"TheAxisFurtherOutWins", 20000, 26000, std::nullopt, kDown},
    {"JustShortOfHalfWayIsNothing", 16383, 0, std::nullopt, std::nullopt},
    {"AHeldWayIsKeptComingBackTowardsTheCentre", 13000, 0, kRight, kRight},
    {"AHeldWayGoesWithinThreeEighths", 12287, 0, kRight, std::nullopt},
    {"ADiagonalKeepsTheHeldWay", 22000, 23000, kRight, kRight},
    {"TheOtherAxisTakesOverOnceItLeadsClearly", 18000, 23000, kRight, kDown},
    {"TheOtherWayOfTheSameAxisAtOnce", -30000, 0, kRight, kLeft},
    {"TheOtherAxisAloneTakesOver", 0, -30000, kRight, kUp},
    {"HeldOutOfTheDeadZoneTheOtherWayTooIsNothing", -9000, 0, kRight, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(, StickDirectionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StickCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters and digits.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zelkomi::platform
