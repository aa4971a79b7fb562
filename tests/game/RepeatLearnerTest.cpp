/*
 * Plays rows of presses and repeats into a RepeatLearner and checks the delay and interval it
 * works out. The delay runs from the press to its first repeat, the interval is the average gap
 * between the repeats after it. Every call to Heard gives an answer, empty until the third repeat
 * of the pressed key. The table looks at the answer to the last event only, while the test at the
 * end follows one learner over two presses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/RepeatLearner.h"

namespace zelkomi::game {
namespace {

using std::chrono::milliseconds;

// What the learner hears: a key going down or the desktop repeating it, at a moment.
struct Heard {
  int key;
  bool repeat;
  // In milliseconds. Only differences count: a press at 1000 and a first repeat at 1500 give a
  // delay of 500.
  int at;
};

struct LearnCase {
  const char* name;
  std::vector<Heard> heard;
  std::optional<RepeatTiming> learnt;  // after the last one
};

void PrintTo(const LearnCase& learnCase, std::ostream* out) { *out << learnCase.name; }

class RepeatLearnerTest : public ::testing::TestWithParam<LearnCase> {};

TEST_P(RepeatLearnerTest, LearnsTheDelayAndTheIntervalFromAPressAndThreeRepeats) {
  RepeatLearner learner;
  std::optional<RepeatTiming> learnt;
  for (const Heard& heard : GetParam().heard) {
    // Each answer replaces the one before, so a row has to end on the event whose answer it
    // checks.
    learnt = learner.Heard(heard.key, heard.repeat, milliseconds(heard.at));
  }
  EXPECT_EQ(learnt, GetParam().learnt);
}

// The average drops its fraction: repeats at 660, 701 and 739 give (739 - 660) / 2 = 39.5, learnt
// as 39.
const LearnCase kCases[] = {
    {"APressAndThreeRepeats",
     {{36, false, 1000}, {36, true, 1500}, {36, true, 1530}, {36, true, 1560}},
     RepeatTiming{milliseconds(500), milliseconds(30), true}},
    {"TwoRepeatsAreNotEnough", {{36, false, 0}, {36, true, 600}, {36, true, 640}}, std::nullopt},
    {"AnUnevenIntervalIsAveraged",
     {{36, false, 0}, {36, true, 660}, {36, true, 701}, {36, true, 739}},
     RepeatTiming{milliseconds(660), milliseconds(39), true}},
    {"RepeatsOfAnotherKeyAreNotCounted",
     {{36, false, 0},
      {40, true, 600},
      {36, true, 660},
      {40, true, 690},
      {36, true, 700},
      {36, true, 740}},
     RepeatTiming{milliseconds(660), milliseconds(40), true}},
    {"ANewPressStartsAfresh",
     {{36, false, 0},
      {36, true, 660},
      {36, true, 700},
      {40, false, 720},
      {40, true, 1220},
      {40, true, 1250},
      {40, true, 1280}},
     RepeatTiming{milliseconds(500), milliseconds(30), true}},
    {"ARepeatWithoutAPressIsNothing",
     {{36, true, 0}, {36, true, 40}, {36, true, 80}},
     std::nullopt},
    {"RepeatsThatCameAllAtOnceShowNothing",
     {{36, false, 0}, {36, true, 900}, {36, true, 900}, {36, true, 900}},
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(, RepeatLearnerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LearnCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(RepeatLearnerOnce, AKeyIsLearntFromOnceAndAgainAfterItsNextPress) {
  RepeatLearner learner;
  learner.Heard(36, false, milliseconds(0));
  for (int at : {500, 530}) learner.Heard(36, true, milliseconds(at));
  EXPECT_TRUE(learner.Heard(36, true, milliseconds(560)));
  // The fourth repeat of the same press gives nothing, though it is as regular as the others.
  EXPECT_FALSE(learner.Heard(36, true, milliseconds(590)));
  learner.Heard(36, false, milliseconds(1000));
  for (int at : {1400, 1420}) learner.Heard(36, true, milliseconds(at));
  // Counted from the second press alone: 1400 - 1000 = 400 and (1440 - 1400) / 2 = 20. The
  // parentheses around the expected value keep the macro from splitting it at its commas.
  EXPECT_EQ(learner.Heard(36, true, milliseconds(1440)),
            (RepeatTiming{milliseconds(400), milliseconds(20), true}));
}

}  // namespace
}  // namespace zelkomi::game
