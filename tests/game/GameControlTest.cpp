/*
 * Checks the course of a game from start to result: starting, pausing and resuming, who may move
 * from which source, how a game is won, and when the music is restarted. Input goes in through the
 * start command, keys, pad moves and timer ticks; the outcome is read from the game state, the
 * settings record and the recording view's log. A lost life does not always end the game at once:
 * many tests write a stock of zero into the state and then press a key, whose check opens the
 * result box. The game becomes idle only when that box is closed, and a new start is possible from
 * there.
 */
#include <cctype>
#include <string>
#include <vector>

#include "tests/game/GameControlFixture.h"

namespace zelkomi::game::testing {
namespace {

using GameControlTest = GameControlFixture;

TEST_F(GameControlTest, StartSetsUpAFullGame) {
  // Moves all three pieces off their starting cells, so the start has to put them back for the
  // checks below to hold.
  Place({3, 3}, {5, 5}, {1, 1});
  control.OnStartCommand();
  const GameState& state = State();
  EXPECT_EQ(control.Control(), ControlState::Running);
  EXPECT_TRUE(control.Playing());
  EXPECT_EQ(state.timeLeft, 600);
  EXPECT_EQ(state.players[Player::White].stock, 5);
  EXPECT_EQ(state.players[Player::Black].stock, 5);
  EXPECT_EQ(state.players[Player::White].blink, 0);
  EXPECT_EQ(state.players[Player::Black].blink, 0);
  EXPECT_EQ(state.players[Player::White].cell, kHome[Player::White]);
  EXPECT_EQ(state.players[Player::Black].cell, kHome[Player::Black]);
  EXPECT_EQ(state.charge, kCentre);
  EXPECT_EQ(view.title, "Zelkomi\u3000残り：600秒");
  EXPECT_EQ(view.startCaption, "ポーズ(&P&ﾎ)");
  EXPECT_EQ(view.settingsEnabled, false);
  EXPECT_EQ(view.message, "スタート");
  EXPECT_EQ(view.messageSeconds, 3);
  EXPECT_TRUE(view.TimerOn(Timer::Countdown));
  EXPECT_TRUE(view.TimerOn(Timer::MusicWatch));
  EXPECT_TRUE(view.musicPlaying);
}

TEST_F(GameControlTest, StartRunsItsStepsInOrder) {
  // Drops whatever was logged before the command, as the whole log is compared and one extra entry
  // would fail.
  view.ClearLog();
  control.OnStartCommand();
  const std::vector<std::string> expected{
      "message [スタート] 3", "Countdown on", "title Zelkomi\u3000残り：600秒",
      "show White",           "show Black",   "face White 3",
      "move White 0,0",       "face Black 3", "move Black 12,8",
      "move Charge 6,4",      "music play",   "caption ポーズ(&P&ﾎ)",
      "MusicWatch on",        "settings off"};
  EXPECT_EQ(view.log, expected);
}

TEST_F(GameControlTest, StartShowsAPlayerThatABlinkLeftHidden) {
  StartGame();
  field.Hit(Player::White);
  // The first tick of a blink hides the player, and the game is then ended with White in that
  // state.
  control.OnBlinkTick();
  ASSERT_FALSE(view.visible.at(Player::White));
  field.State().players[Player::Black].stock = 0;
  // Key 32 belongs to neither player. It moves nobody but runs the check that finds Black's stock
  // at 0.
  PressKey(32);
  CloseBox();
  ASSERT_EQ(control.Control(), ControlState::Idle);

  control.OnStartCommand();
  // With the blink back at 0 no later tick would bring White into view again, so the start has to
  // show him itself.
  EXPECT_EQ(State().players[Player::White].blink, 0);
  EXPECT_TRUE(view.visible.at(Player::White));
  EXPECT_TRUE(view.visible.at(Player::Black));
}

TEST_F(GameControlTest, PauseAndResumeKeepTheGameAsItWas) {
  StartGame();
  // The key and seven ticks lead away from a fresh game: 593 seconds are left, so a resume that
  // set the game up again would show in the last comparison.
  PressKey(kCursorDown);
  Tick(7);
  const GameState before = State();
  view.ClearLog();
  control.OnStartCommand();
  EXPECT_EQ(control.Control(), ControlState::Paused);
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"Countdown off", "caption 再開(&S&ｽ)", "MusicWatch off",
                                      "settings on", "message [ポーズ] 0", "music stop"}));
  EXPECT_FALSE(control.Playing());
  view.ClearLog();
  control.OnStartCommand();
  EXPECT_EQ(control.Control(), ControlState::Running);
  // No title, show, face or move entries: a resume switches things back on and sets nothing up.
  EXPECT_EQ(view.log,
            (std::vector<std::string>{"Countdown on", "caption ポーズ(&P&ﾎ)", "MusicWatch on",
                                      "settings off", "message [再開] 3", "music play"}));
  EXPECT_EQ(State(), before);
}

TEST_F(GameControlTest, NoKeyMovesAnythingWhileIdleOrPaused) {
  // Keys of both players and one of neither.
  const std::vector<std::int16_t> keys{kCursorRight, kCursorDown, kKeypad8, kKeypad4, 32};
  view.ClearLog();
  const GameState idle = State();
  for (const auto key : keys) PressKey(key);
  EXPECT_EQ(State(), idle);
  // The state alone would miss a turn or a redraw that leaves the cells as they are; an empty log
  // rules these out too.
  EXPECT_TRUE(view.log.empty());

  StartGame();
  control.OnStartCommand();
  view.ClearLog();
  const GameState paused = State();
  for (const auto key : keys) PressKey(key);
  EXPECT_EQ(State(), paused);
  EXPECT_TRUE(view.log.empty());
}

// Keys a file written elsewhere may hold: a code of 0 for a key without one, and one code in
// both players' entries.
struct SharedKeyCase {
  const char* what;
  // Index into the key table: 0 to 3 are White's up, left, right and down, 4 to 7 the same for
  // Black.
  std::size_t whiteEntry;
  std::size_t blackEntry;
  std::int16_t code;
  Cell whiteAfter;
  Cell blackAfter;
};

class SharedKeyTest : public GameControlFixture,
                      public ::testing::WithParamInterface<SharedKeyCase> {};

TEST_P(SharedKeyTest, OneKeyDownMovesOnePlayerAtMost) {
  const SharedKeyCase& c = GetParam();
  settings.keys[c.whiteEntry] = c.code;
  settings.keys[c.blackEntry] = c.code;
  StartGame();
  // The charge lies in a far corner and the players are four columns apart, so a single step meets
  // nothing and the cells tell who moved.
  Place({4, 4}, {8, 4}, {0, 8});
  PressKey(c.code);
  EXPECT_EQ(State().players[Player::White].cell, c.whiteAfter);
  EXPECT_EQ(State().players[Player::Black].cell, c.blackAfter);
}

INSTANTIATE_TEST_SUITE_P(
    KeyTable, SharedKeyTest,
    ::testing::Values(
        // 0 stands for no key: pressing a key without a code moves nobody.
        SharedKeyCase{"zero for White up and Black up", 0, 4, 0, {4, 4}, {8, 4}},
        SharedKeyCase{"zero for White right and Black down", 2, 7, 0, {4, 4}, {8, 4}},
        // White's entries come first in the table: his wins.
        SharedKeyCase{"W for White up and Black up", 0, 4, 87, {4, 3}, {8, 4}},
        SharedKeyCase{"W for White down and Black left", 3, 5, 87, {4, 5}, {8, 4}}),
    [](const ::testing::TestParamInfo<SharedKeyCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a case name, so "W for White
      // up" becomes "W_for_White_up". The results must also differ from each other.
      std::string name = info.param.what;
      for (char& c : name) {
        // The cast is needed because std::isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(GameControlTest, APlayerCrushedByAKeyStaysInHisCornerOnThatKey) {
  settings.keys[2] = 39;  // White right, also Black up
  settings.keys[4] = 39;
  StartGame();
  // White's step right pushes the charge from 7,4 onto Black at 8,4, who loses a life and goes
  // home to 12,8. If the same key then moved him as well, he would stand at 12,7 and face up.
  Place({6, 4}, {8, 4}, {7, 4});
  PressKey(39);
  EXPECT_EQ(State().players[Player::Black].stock, 4);
  EXPECT_EQ(State().players[Player::Black].cell, kHome[Player::Black]);
  EXPECT_EQ(view.facings.at(Player::Black), Facing::Down);
  EXPECT_EQ(State().players[Player::White].cell, (Cell{7, 4}));
}

TEST_F(GameControlTest, APadMoveDoesWhatThePlayersKeyForItDoes) {
  StartGame();
  // Black walks into the charge from the right: the push is the same as with keypad 4.
  Place({0, 0}, {8, 4}, {7, 4});
  control.OnMove(MoveSource::Pad, Player::Black, Facing::Left);
  EXPECT_EQ(State().players[Player::Black].cell, (Cell{7, 4}));
  EXPECT_EQ(State().charge, (Cell{6, 4}));
  EXPECT_EQ(view.facings.at(Player::Black), Facing::Left);
}

TEST_F(GameControlTest, APadMoveEndsTheGameLikeAKey) {
  StartGame();
  field.State().players[Player::White].stock = 1;
  // Black's step left pushes the charge from 7,4 onto White at 6,4, who is on his last life. The
  // pad move runs the same check afterwards as a key does.
  Place({6, 4}, {8, 4}, {7, 4});
  control.OnMove(MoveSource::Pad, Player::Black, Facing::Left);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "黒の勝ちです！");
  EXPECT_EQ(control.Control(), ControlState::ResultOnShow);
  CloseBox();
  EXPECT_EQ(control.Control(), ControlState::Idle);
}

TEST_F(GameControlTest, NoPadMoveMovesAnythingWhileIdlePausedOrUnderTheResultBox) {
  view.ClearLog();
  control.OnMove(MoveSource::Pad, Player::White, Facing::Down);
  EXPECT_TRUE(view.log.empty());

  StartGame();
  control.OnStartCommand();
  view.ClearLog();
  control.OnMove(MoveSource::Pad, Player::White, Facing::Down);
  EXPECT_TRUE(view.log.empty());

  control.OnStartCommand();
  // Written after the resume; the key below then finds it and opens the box.
  field.State().players[Player::Black].stock = 0;
  RunToTheBox([&] { PressKey(32); },
              [&] {
                const GameState underTheBox = State();
                // Removes the entries of the box itself, so that anything logged afterwards comes
                // from the pad move.
                view.ClearLog();
                control.OnMove(MoveSource::Pad, Player::White, Facing::Down);
                EXPECT_EQ(State(), underTheBox);
                EXPECT_TRUE(view.log.empty());
              });
  ASSERT_EQ(view.boxes.size(), 1u);
}

// A seat given to one source: the player moves for that source alone, and the other player
// as before.
struct SeatCase {
  const char* name;
  Seat seat;
  MoveSource source;
  // The expected answer twice over: whether the player's cell changes, and what TakesMovesFrom
  // returns.
  bool moves;
};

class SeatTest : public GameControlFixture, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatTest, OnlyTheSourcesOfTheSeatMoveItsPlayer) {
  const SeatCase& c = GetParam();
  // Given before the start, which leaves seats as they are.
  control.SetSeat(Player::Black, c.seat);
  StartGame();
  Place({4, 4}, {8, 4}, {0, 8});
  // A keyboard move goes through the key table, as from the window; the other sources name the
  // player and the facing directly.
  if (c.source == MoveSource::Keyboard) {
    PressKey(kKeypad4);
  } else {
    control.OnMove(c.source, Player::Black, Facing::Left);
  }
  EXPECT_EQ(State().players[Player::Black].cell, (c.moves ? Cell{7, 4} : Cell{8, 4})) << c.name;
  EXPECT_EQ(control.TakesMovesFrom(c.source, Player::Black), c.moves);
  // White is still played at the keyboard.
  PressKey(kCursorRight);
  EXPECT_EQ(State().players[Player::White].cell, (Cell{5, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Seats, SeatTest,
    ::testing::Values(SeatCase{"LocalTakesTheKeys", Seat::Local, MoveSource::Keyboard, true},
                      SeatCase{"LocalTakesThePad", Seat::Local, MoveSource::Pad, true},
                      SeatCase{"LocalMutesTheComputer", Seat::Local, MoveSource::Computer, false},
                      SeatCase{"ComputerMutesTheKeys", Seat::Computer, MoveSource::Keyboard, false},
                      SeatCase{"ComputerMutesThePad", Seat::Computer, MoveSource::Pad, false},
                      SeatCase{"ComputerTakesItsOwn", Seat::Computer, MoveSource::Computer, true},
                      SeatCase{"ComputerMutesThePeer", Seat::Computer, MoveSource::Network, false},
                      SeatCase{"NetworkMutesTheKeys", Seat::Network, MoveSource::Keyboard, false},
                      SeatCase{"NetworkTakesItsOwn", Seat::Network, MoveSource::Network, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControlTest, AMutedKeyStillRunsTheGameSetCheckAsEveryKeyDoes) {
  control.SetSeat(Player::Black, Seat::Computer);
  StartGame();
  field.State().players[Player::White].stock = 0;
  // Keypad 4 is Black's key for left. His seat ignores it as a move, yet the check after it still
  // finds White without lives.
  PressKey(kKeypad4);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "黒の勝ちです！");
}

TEST_F(GameControlTest, ASeatStaysAsGivenFromOneGameToTheNext) {
  control.SetSeat(Player::White, Seat::Network);
  StartGame();
  field.State().players[Player::Black].stock = 0;
  PressKey(32);
  CloseBox();
  control.OnStartCommand();
  EXPECT_EQ(control.SeatOf(Player::White), Seat::Network);
  // Black was never given a seat, so this is also the seat a player has from the beginning.
  EXPECT_EQ(control.SeatOf(Player::Black), Seat::Local);
  EXPECT_FALSE(control.TakesMovesFrom(MoveSource::Keyboard, Player::White));
}

TEST_F(GameControlTest, AKeyOfNeitherPlayerStillRunsTheGameSetCheck) {
  StartGame();
  field.State().players[Player::Black].stock = 0;
  PressKey(32);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "白の勝ちです！");
}

TEST_F(GameControlTest, ACrushOnTheLastLifeEndsTheGameForTheOtherPlayer) {
  settings.blackWins = 4;
  StartGame();
  field.State().players[Player::White].stock = 1;
  Place({6, 4}, {8, 4}, {7, 4});
  // Both start from values that differ from those expected, so the checks fail if the code beneath
  // the box does not run.
  std::int16_t winsWhileBoxOpen = 0;
  ControlState stateWhileBoxOpen = ControlState::Idle;
  RunToTheBox([&] { PressKey(kKeypad4); },
              [&] {
                winsWhileBoxOpen = settings.blackWins;
                stateWhileBoxOpen = control.Control();
              });

  EXPECT_EQ(State().players[Player::White].stock, 0);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "黒の勝ちです！");
  EXPECT_EQ(view.boxes[0].title, "ゲームセット");
  // The win is counted before the box opens, from 4 to 5, and closing the box does not count it
  // again.
  EXPECT_EQ(winsWhileBoxOpen, 5);
  EXPECT_EQ(stateWhileBoxOpen, ControlState::ResultOnShow);
  EXPECT_EQ(settings.blackWins, 5);
  EXPECT_EQ(settings.whiteWins, 0);
  EXPECT_EQ(control.Control(), ControlState::Idle);
  EXPECT_FALSE(control.Playing());
  EXPECT_EQ(view.startCaption, "スタート(&S&ｽ)");
  EXPECT_EQ(view.settingsEnabled, true);
  EXPECT_FALSE(view.TimerOn(Timer::Countdown));
  EXPECT_FALSE(view.TimerOn(Timer::MusicWatch));
  EXPECT_FALSE(view.musicPlaying);
}

TEST_F(GameControlTest, TheGameSetStepsComeAfterTheBoxInOrder) {
  StartGame();
  field.State().players[Player::Black].stock = 0;
  PressKey(32);
  CloseBox();
  // The countdown timer is switched off only after the box is closed, so its ticks go on arriving
  // beneath the box and must change nothing there. At time up the same steps come before the box.
  const std::vector<std::string> expected{"box 白の勝ちです！ / ゲームセット",
                                          "box closed",
                                          "Countdown off",
                                          "caption スタート(&S&ｽ)",
                                          "MusicWatch off",
                                          "music stop",
                                          "settings on"};
  EXPECT_EQ(view.log, expected);
}

TEST_F(GameControlTest, AfterAGameSetStartBeginsAFreshGameAndTheWinsCarryOn) {
  StartGame();
  field.State().players[Player::White].stock = 0;
  PressKey(32);
  // Already counted while the box is still open; the next start leaves the count alone.
  ASSERT_EQ(settings.blackWins, 1);
  CloseBox();
  control.OnStartCommand();
  EXPECT_EQ(State().players[Player::White].stock, 5);
  EXPECT_EQ(State().players[Player::Black].stock, 5);
  EXPECT_EQ(State().timeLeft, 600);
  EXPECT_EQ(State().charge, kCentre);
  EXPECT_EQ(settings.blackWins, 1);
}

TEST_F(GameControlTest, AWinCountAtItsLimitStaysThere) {
  // The largest value of a std::int16_t: one more win would not fit, so the count stays.
  settings.whiteWins = 32767;
  StartGame();
  field.State().players[Player::Black].stock = 0;
  PressKey(32);
  EXPECT_EQ(settings.whiteWins, 32767);
}

TEST_F(GameControlTest, AStockThatPassedZeroStillEndsTheGame) {
  StartGame();
  // The check must take any stock of zero or less as lost; a comparison with exactly 0 would let
  // this game go on.
  field.State().players[Player::White].stock = -1;
  PressKey(32);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, "黒の勝ちです！");
}

TEST_F(GameControlTest, ADamagedRecordPlaysWithTheDefaultsAndStaysAsItIs) {
  settings.stock = 0;
  settings.timeLimit = -3;
  settings.blastInterval = 0;
  control.OnStartCommand();
  EXPECT_EQ(State().players[Player::White].stock, 5);
  EXPECT_EQ(State().timeLeft, 600);
  // Five seconds with one blast show that the default interval of 5 is in use in place of the 0.
  Tick(5);
  EXPECT_EQ(view.blastSounds, 1);
  // The defaults stand in while playing and are not written back to the record.
  EXPECT_EQ(settings.stock, 0);
  EXPECT_EQ(settings.timeLimit, -3);
  EXPECT_EQ(settings.blastInterval, 0);
}

TEST_F(GameControlTest, ChangedSettingsApplyAtTheNextStart) {
  settings.stock = 30;
  settings.timeLimit = 1000;
  control.OnStartCommand();
  EXPECT_EQ(State().players[Player::White].stock, 30);
  EXPECT_EQ(State().players[Player::Black].stock, 30);
  EXPECT_EQ(State().timeLeft, 1000);
}

TEST_F(GameControlTest, TheMusicIsRestartedOnlyWhileAGameRuns) {
  // The watch asks the view whether the tune has stopped. Here it has, but no game is running yet.
  view.musicReportsStopped = true;
  control.OnMusicWatchTick();
  EXPECT_FALSE(view.musicPlaying);

  StartGame();
  // As if the tune had come to its end during the game.
  view.musicPlaying = false;
  control.OnMusicWatchTick();
  EXPECT_TRUE(view.musicPlaying);

  // A tune still playing is left alone, so the tick logs nothing.
  view.musicReportsStopped = false;
  view.ClearLog();
  control.OnMusicWatchTick();
  EXPECT_TRUE(view.log.empty());

  view.musicReportsStopped = true;
  control.OnStartCommand();  // pause
  view.ClearLog();
  control.OnMusicWatchTick();
  EXPECT_TRUE(view.log.empty());
}

// The tune runs out while the result box is open: the game is over, so the watch must not
// start it again behind the box, however often it ticks.
TEST_F(GameControlTest, TheMusicWatchRestartsNothingWhileAResultBoxIsOpen) {
  struct Ending {
    const char* name;
    std::int16_t whiteStock;  // 0 ends the game at the next key
    std::int16_t timeLimit;   // 1 ends it at the next countdown tick
  };
  // Both endings share the same steps below. With a stock of 0 the key opens the box and the tick
  // after it changes nothing; with a stock of 3 the key ends nothing and the tick brings the time
  // from 1 to 0.
  for (const Ending ending : {Ending{"game set", 0, 600}, Ending{"time up", 3, 1}}) {
    SCOPED_TRACE(ending.name);
    settings.timeLimit = ending.timeLimit;
    StartGame();
    field.State().players[Player::White].stock = ending.whiteStock;
    std::vector<std::string> whileOpen;
    RunToTheBox(
        [&] {
          PressKey(32);
          Tick(1);
        },
        [&] {
          view.musicPlaying = false;
          view.musicReportsStopped = true;
          view.ClearLog();
          for (int i = 0; i < 5; ++i) control.OnMusicWatchTick();
          // Copied here because closing the box logs further entries.
          whileOpen = view.log;
        });
    ASSERT_EQ(view.boxes.size(), 1u);
    // The text after << is evaluated only when the check fails, and then the list has a first
    // entry.
    EXPECT_TRUE(whileOpen.empty()) << whileOpen.front();
    EXPECT_FALSE(view.musicPlaying);
    // A fresh view for the next round, so that its count of boxes starts from none. It is assigned
    // in place because the field and the control go on working with this same object.
    view = testsupport::RecordingView{};
  }
}

}  // namespace
}  // namespace zelkomi::game::testing
