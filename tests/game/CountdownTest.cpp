/*
 * Drives the game second by second through its timer ticks and checks what the passing time does:
 * the title, the last numbers, the blasts, the blinking and the end at time up. No real clock
 * runs; a test calls the tick methods itself, so the order of those calls is the order of events.
 * Positions, lives and blinks are written into the shared state after the start, because a start
 * sets them anew. Results are read from the state, the settings record and the recording view,
 * whose log shows the order of the steps.
 */
#include <string>
#include <vector>

#include "tests/game/GameControlFixture.h"

namespace zelkomi::game::testing {
namespace {

using CountdownTest = GameControlFixture;

TEST_F(CountdownTest, EachTickWritesTheTimeLeftIntoTheTitle) {
  StartGame();
  // The start wrote a message of its own; it is emptied here so that text found below can come
  // from the tick alone.
  view.message.clear();
  control.OnCountdownTick();
  EXPECT_EQ(State().timeLeft, 599);
  EXPECT_EQ(view.title, "Zelkomi\u3000残り：599秒");
  EXPECT_EQ(view.message, "");  // no number on the overlay before the last ten seconds
}

TEST_F(CountdownTest, TheLastTenSecondsShowOnTheOverlayWithALeadingSpace) {
  // Twelve ticks take 13 down to 1: at 12 and 11 no number is written, from 10 to 1 one each. A
  // thirteenth tick would reach zero and add the time-up message to the list.
  settings.timeLimit = 13;
  settings.blastInterval = 7;
  StartGame();
  std::vector<std::string> numbers;
  for (int i = 0; i < 12; ++i) {
    view.message.clear();
    control.OnCountdownTick();
    if (!view.message.empty()) {
      numbers.push_back(view.message);
      EXPECT_EQ(view.messageSeconds, 1);
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{" 10", " 9", " 8", " 7", " 6", " 5", " 4", " 3",
                                               " 2", " 1"}));
}

struct ScheduleCase {
  std::int16_t timeLimit;
  std::int16_t interval;
  // In the order they happen, so from the highest time left to the lowest.
  std::vector<int> blastsAtTimeLeft;
};

class BlastScheduleTest : public GameControlFixture,
                          public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(BlastScheduleTest, BlastsComeAtEveryPositiveMultipleOfTheInterval) {
  const ScheduleCase& c = GetParam();
  settings.timeLimit = c.timeLimit;
  settings.blastInterval = c.interval;
  settings.stock = 30000;  // nobody runs out of lives
  StartGame();
  std::vector<int> blasts;
  // Time up switches the countdown timer off, which is what ends this loop.
  while (view.TimerOn(Timer::Countdown)) {
    const int soundsBefore = view.blastSounds;
    control.OnCountdownTick();
    // Ends a blast before the next second begins, so that each one starts from a finished one.
    control.OnBlastEndTick();
    if (view.blastSounds != soundsBefore) blasts.push_back(State().timeLeft);
  }
  EXPECT_EQ(blasts, c.blastsAtTimeLeft);
  // The integer division counts the multiples below the time limit: 19 / 5 = 3 for a limit of 20,
  // 20 / 5 = 4 for 21. The limit itself gives no blast, since the first tick has already taken a
  // second off, and zero is time up.
  EXPECT_EQ(static_cast<int>(blasts.size()), (c.timeLimit - 1) / c.interval);
  EXPECT_EQ(State().timeLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Schedules, BlastScheduleTest,
                         ::testing::Values(ScheduleCase{20, 5, {15, 10, 5}},
                                           ScheduleCase{21, 5, {20, 15, 10, 5}},
                                           ScheduleCase{23, 10, {20, 10}}, ScheduleCase{10, 10, {}},
                                           ScheduleCase{9, 10, {}}, ScheduleCase{7, 3, {6, 3}},
                                           ScheduleCase{1, 5, {}}));

TEST_F(CountdownTest, WithTheDefaultsTheFirstBlastComesAfterFiveSecondsAndThereAre119) {
  settings.stock = 30000;
  StartGame();
  int blasts = 0;
  int firstBlastAfter = 0;
  for (int second = 1; view.TimerOn(Timer::Countdown); ++second) {
    const int before = view.blastSounds;
    control.OnCountdownTick();
    control.OnBlastEndTick();
    // The count goes up only when a sound was added, as && stops before it otherwise; the second
    // is noted for the first blast alone. From 600 that is at 595, and 599 / 5 gives the 119
    // blasts.
    if (view.blastSounds != before && blasts++ == 0) firstBlastAfter = second;
  }
  EXPECT_EQ(firstBlastAfter, 5);
  EXPECT_EQ(blasts, 119);
}

TEST_F(CountdownTest, ANumberAndABlastInOneTickComeInOrder) {
  // One tick leads from 11 to 10, which is both the first number shown and a multiple of the
  // default interval of 5.
  settings.timeLimit = 11;
  StartGame();
  // Both players stand outside row 4 and column 6, so no hit adds its own entries to the log.
  Place({0, 0}, {12, 8}, {6, 4});
  control.OnCountdownTick();
  const std::vector<std::string> expected{"title Zelkomi\u3000残り：10秒", "message [ 10] 1",
                                          "blast sound", "bars on", "BlastEnd on"};
  EXPECT_EQ(view.log, expected);
}

TEST_F(CountdownTest, TheBarsCrossAtTheChargesCell) {
  StartGame();
  // A cell away from the centre, so that bars drawn at a fixed place would fail.
  Place({0, 0}, {12, 8}, {3, 7});
  Tick(5);
  EXPECT_EQ(view.bars, (Cell{3, 7}));
}

struct HitCase {
  const char* name;
  Cell white, black;
  // Blink ticks still to go when the blast comes; 0 means the player can be hit.
  std::int16_t whiteBlink, blackBlink;
  bool whiteHit, blackHit;
};

// Lets GoogleTest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const HitCase& c) { return out << c.name; }

class BlastHitTest : public GameControlFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BlastHitTest, HitsEveryoneInTheChargesRowOrColumnWhoIsNotBlinking) {
  const HitCase& c = GetParam();
  StartGame();
  Place(c.white, c.black, {6, 4});
  // Set after the start, which puts both blinks back to 0.
  field.State().players[Player::White].blink = c.whiteBlink;
  field.State().players[Player::Black].blink = c.blackBlink;
  Tick(5);
  EXPECT_EQ(State().players[Player::White].stock, c.whiteHit ? 4 : 5);
  EXPECT_EQ(State().players[Player::Black].stock, c.blackHit ? 4 : 5);
  EXPECT_EQ(State().players[Player::White].cell, c.whiteHit ? kHome[Player::White] : c.white);
  EXPECT_EQ(State().players[Player::Black].cell, c.blackHit ? kHome[Player::Black] : c.black);
  // A hit starts a blink of 10. A player who was spared keeps his count, because Tick runs the
  // countdown and no blink ticks.
  EXPECT_EQ(State().players[Player::White].blink, c.whiteHit ? 10 : c.whiteBlink);
  EXPECT_EQ(State().players[Player::Black].blink, c.blackHit ? 10 : c.blackBlink);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlastHitTest,
    ::testing::Values(HitCase{"ColumnAndRow", {6, 0}, {0, 4}, 0, 0, true, true},
                      HitCase{"OnTheChargeLosesOneLifeNotTwo", {6, 4}, {12, 8}, 0, 0, true, false},
                      HitCase{"BlinkingInTheColumnIsSafe", {6, 2}, {2, 4}, 3, 0, false, true},
                      HitCase{"BlinkingOnTheChargeIsSafe", {6, 4}, {1, 1}, 4, 0, false, false},
                      HitCase{"DiagonalNeighboursAreSafe", {5, 3}, {7, 5}, 0, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownTest, ABlastOnBothLastLivesIsADrawForBoth) {
  settings.stock = 1;
  settings.whiteWins = 2;
  settings.blackWins = 7;
  StartGame();
  // White stands in the charge's column and Black in its row, so one blast takes both last lives.
  // Unlike time up, this draw adds a win to each count: 2 becomes 3 and 7 becomes 8.
  Place({6, 1}, {3, 4}, {6, 4});
  Tick(5);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "引き分けです！");
  EXPECT_EQ(settings.whiteWins, 3);
  EXPECT_EQ(settings.blackWins, 8);
  CloseBox();
  EXPECT_EQ(control.Control(), ControlState::Idle);
}

TEST_F(CountdownTest, TheEndOfABlastBringsTheChargeBackAndMayCrush) {
  StartGame();
  Place({1, 1}, {6, 4}, {9, 8});  // Black waits on the centre cell, out of the blast's way
  Tick(5);
  control.OnBlastEndTick();
  EXPECT_FALSE(view.bars.has_value());
  EXPECT_FALSE(view.TimerOn(Timer::BlastEnd));
  EXPECT_EQ(State().charge, kCentre);
  EXPECT_EQ(State().players[Player::Black].stock, 4);
  EXPECT_TRUE(view.boxes.empty());  // no game-set check here
}

TEST_F(CountdownTest, ACrushAtTheCentreOnTheLastLifeEndsTheGameAtTheNextBlast) {
  settings.stock = 1;
  StartGame();
  Place({1, 1}, {6, 4}, {9, 8});
  Tick(5);
  control.OnBlastEndTick();
  ASSERT_EQ(State().players[Player::Black].stock, 0);
  ASSERT_TRUE(view.boxes.empty());
  // Black, now blinking, is safe from the next blast; the game ends at its check.
  Tick(5);
  // The check after the blast finds the stock of 0 that the earlier crush left.
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "白の勝ちです！");
  EXPECT_EQ(settings.whiteWins, 1);
}

TEST_F(CountdownTest, PauseDuringABlastLeavesTheChargeWhereItWentOff) {
  StartGame();
  Place({0, 0}, {12, 8}, {2, 2});
  Tick(5);
  control.OnStartCommand();  // pause
  // The end of the blast takes the bars away even in a pause, but the charge returns to the centre
  // only if the game is running at that moment. The resume does not make up for it.
  control.OnBlastEndTick();
  EXPECT_FALSE(view.bars.has_value());
  EXPECT_EQ(State().charge, (Cell{2, 2}));
  control.OnStartCommand();  // resume
  EXPECT_EQ(State().charge, (Cell{2, 2}));
}

TEST_F(CountdownTest, AResumeWithinTheBlastLetsTheChargeReturnAsUsual) {
  StartGame();
  Place({0, 0}, {12, 8}, {2, 2});
  Tick(5);
  control.OnStartCommand();  // pause
  control.OnStartCommand();  // resume
  // The game runs again when this tick arrives, and that decides it; the pause in between leaves
  // no trace.
  control.OnBlastEndTick();
  EXPECT_EQ(State().charge, kCentre);
}

TEST_F(CountdownTest, AnIntervalChangedDuringAPauseAppliesAfterResume) {
  StartGame();
  Tick(1);  // 599 left
  control.OnStartCommand();
  // With the old interval the next blast would come at 595. The new one counts multiples of the
  // time left, not seconds since the change, so it comes at 590.
  settings.blastInterval = 10;
  control.OnStartCommand();
  int blastAt = 0;
  while (blastAt == 0) {
    const int before = view.blastSounds;
    control.OnCountdownTick();
    if (view.blastSounds != before) blastAt = State().timeLeft;
  }
  EXPECT_EQ(blastAt, 590);
}

TEST_F(CountdownTest, ABlinkRunsTenTicksAndEndsVisibleAlsoWhilePaused) {
  StartGame();
  field.Hit(Player::Black);
  control.OnStartCommand();  // pause: blinking goes on
  std::vector<bool> shown;
  for (int i = 0; i < 12; ++i) {
    control.OnBlinkTick();
    shown.push_back(view.visible.at(Player::Black));
  }
  // Ten ticks hide and show in turn, and as ten is even the last one shows. The two further ticks
  // find the blink at 0 and change nothing.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true, false, true, false,
                                      true, true, true}));
  EXPECT_EQ(State().players[Player::Black].blink, 0);
  EXPECT_TRUE(view.visible.at(Player::White));
}

TEST_F(CountdownTest, TimeUpIsADrawThatCountsForNobody) {
  settings.timeLimit = 2;
  StartGame();
  Tick(2);
  // Read before the box closes, since closing it makes the game idle.
  const ControlState stateWhileBoxOpen = control.Control();
  CloseBox();
  // At time up the timers stop and the caption changes before the box opens; after a game set
  // these steps wait until the box is closed. No "music stop" is logged.
  EXPECT_EQ(view.log,
            (std::vector<std::string>{
                "title Zelkomi\u3000残り：1秒", "message [ 1] 1", "title Zelkomi\u3000終わり",
                "Countdown off", "caption スタート(&S&ｽ)", "MusicWatch off", "settings on",
                "message [タイムアップ] 3", "box 時間切れ！ / 引き分け", "box closed"}));
  EXPECT_EQ(stateWhileBoxOpen, ControlState::ResultOnShow);
  EXPECT_EQ(control.Control(), ControlState::Idle);
  EXPECT_FALSE(control.Playing());
  EXPECT_EQ(settings.whiteWins, 0);
  EXPECT_EQ(settings.blackWins, 0);
  EXPECT_TRUE(view.musicPlaying);  // the tune plays on to its end
}

TEST_F(CountdownTest, OneResultPerGameWhateverTicksWhileTheBoxIsOpen) {
  settings.stock = 1;
  StartGame();
  Place({3, 1}, {0, 4}, {3, 4});
  RunToTheBox(
      [&] { Tick(5); },
      [&] {
        const GameState before = State();
        // Twenty rounds are more than the ten ticks of a blink, so both blinks run out beneath the
        // box. The countdown is ticked directly, as its timer stays on under a game-set box.
        for (int i = 0; i < 20; ++i) {
          control.OnCountdownTick();
          control.OnBlastEndTick();
          control.OnBlinkTick();
          PressKey(kCursorRight);
          control.OnStartCommand();
        }
        EXPECT_EQ(State().timeLeft, before.timeLeft);
        EXPECT_EQ(State().players[Player::White].stock, before.players[Player::White].stock);
        EXPECT_EQ(State().players[Player::Black].stock, before.players[Player::Black].stock);
        // The blast ends while no game is running, so the charge stays where it went off.
        EXPECT_EQ(State().charge, (Cell{3, 4}));
        EXPECT_FALSE(view.bars.has_value());  // the blast still ends on time
      });
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(settings.whiteWins, 1);
  EXPECT_EQ(settings.blackWins, 1);
  EXPECT_EQ(State().players[Player::White].blink, 0);  // blinking went on beneath the box
  EXPECT_EQ(control.Control(), ControlState::Idle);
}

}  // namespace
}  // namespace zelkomi::game::testing
