// A press of a key that is down is the desktop's repeat, however it comes; the same press
// seen twice gets one answer; a release makes the next press new again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/PressedKeys.h"

namespace zelkomi::game {
namespace {

constexpr int kDown = 116;
constexpr int kKeypad8 = 80;

struct Step {
  enum class Kind { Press, Release, Clear } kind;
  int key = 0;
  // Two presses of one key at the same time count as one press seen twice: at 5 and 5 both answers
  // are new, at 665 and 665 both are repeat.
  std::uint64_t time = 0;
  bool flagged = false;
  // Read for Press steps only. It defaults to false, so a row that leaves it out expects a new
  // press.
  bool repeat = false;  // what a press should be found to be
};
using Kind = Step::Kind;

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PressedKeysTest : public ::testing::TestWithParam<Case> {};

// One PressedKeys lives through all steps of a case, so each answer rests on the steps before it
// and their order matters.
TEST_P(PressedKeysTest, TellsRepeatsFromNewPresses) {
  PressedKeys keys;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    // Adds the step's index, counted from 0, to a failure, since all steps share one EXPECT line.
    SCOPED_TRACE(index++);
    switch (step.kind) {
      case Kind::Press:
        EXPECT_EQ(keys.IsRepeat(step.key, step.time, step.flagged), step.repeat);
        break;
      // A flagged release leaves the key down: after a press at 0 and a flagged release at 660,
      // even the unflagged press at 700 is a repeat.
      case Kind::Release: keys.Released(step.key, step.flagged); break;
      case Kind::Clear: keys.Clear(); break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressedKeysTest,
    ::testing::Values(
        Case{"presses_alone_after_the_first_are_repeats",
             {{Kind::Press, kDown, 0},
              {Kind::Press, kDown, 660, false, true},
              {Kind::Press, kDown, 700, false, true}}},
        Case{"a_release_makes_the_next_press_new",
             {{Kind::Press, kDown, 0},
              {Kind::Press, kDown, 660, false, true},
              {Kind::Release, kDown, 800},
              {Kind::Press, kDown, 900}}},
        Case{"the_same_press_seen_twice_gets_one_answer",
             {{Kind::Press, kDown, 5},
              {Kind::Press, kDown, 5},
              {Kind::Press, kDown, 665, false, true},
              {Kind::Press, kDown, 665, false, true}}},
        Case{"flagged_repeats_and_their_releases_keep_the_key_down",
             {{Kind::Press, kDown, 0},
              {Kind::Release, kDown, 660, true},
              {Kind::Press, kDown, 660, true, true},
              {Kind::Press, kDown, 700, false, true}}},
        Case{"each_key_on_its_own",
             {{Kind::Press, kDown, 0},
              {Kind::Press, kKeypad8, 100},
              {Kind::Press, kKeypad8, 760, false, true},
              {Kind::Release, kKeypad8, 800},
              {Kind::Press, kDown, 810, false, true}}},
        Case{"after_a_clear_every_key_is_up",
             {{Kind::Press, kDown, 0}, {Kind::Clear}, {Kind::Press, kDown, 660}}},
        Case{"an_unknown_key_repeats_only_when_flagged",
             {{Kind::Press, 0, 0}, {Kind::Press, 0, 660}, {Kind::Press, 0, 700, true, true}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::game
