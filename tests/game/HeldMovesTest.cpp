/*
 * Drives HeldMoves with scripted inputs on a clock that is only a number of milliseconds, so no
 * test has to wait. Play() goes from one input or due repeat to the next, Apply() and Tick() hand
 * the moment to HeldMoves, and NoteSteps() turns new entries of the view's log into lines such as
 * "300 White right" for the comparison. The table covers who repeats when among keys, pads and
 * players. The single tests after it cover changed settings, late ticks, the end of a game and
 * seats.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/HeldMoves.h"
#include "tests/game/GameControlFixture.h"

namespace zelkomi::game::testing {
namespace {

using std::chrono::milliseconds;

// Short, round numbers, so the tables read easily: the first repeat 300 ms after the press,
// then one every 100 ms.
constexpr RepeatTiming kTiming{milliseconds(300), milliseconds(100), true};

// The D-pad's down button and the stick, as the window numbers a pad's controls.
constexpr int kDPadDown = 3;
constexpr int kStick = 4;

// One thing a player (or the window) does at a moment of the test's clock.
struct Input {
  // PadGone lifts all pad controls of one player, while FocusLost lets go of everything held by
  // both. DesktopRepeat is a key-down that the desktop repeats by itself.
  enum class Kind { Press, Release, DesktopRepeat, PadDown, PadUp, PadGone, FocusLost, F2 };
  // Milliseconds. The functions below fill the fields by name, and C++ wants those names in the
  // order of declaration, so moving a field breaks them.
  int at = 0;
  Kind kind = Kind::Press;
  // Read only for the three key kinds. Those leave player and facing at their defaults, because
  // the key table says whose move a key is.
  std::int16_t code = 0;
  Player player = Player::White;
  int padControl = 0;
  Facing facing = Facing::Down;
};

Input Press(int at, std::int16_t code) {
  return {.at = at, .kind = Input::Kind::Press, .code = code};
}
Input Release(int at, std::int16_t code) {
  return {.at = at, .kind = Input::Kind::Release, .code = code};
}
Input DesktopRepeat(int at, std::int16_t code) {
  return {.at = at, .kind = Input::Kind::DesktopRepeat, .code = code};
}
Input PadDown(int at, Player player, int control, Facing facing) {
  return {.at = at,
          .kind = Input::Kind::PadDown,
          .player = player,
          .padControl = control,
          .facing = facing};
}
Input PadUp(int at, Player player, int control) {
  return {.at = at, .kind = Input::Kind::PadUp, .player = player, .padControl = control};
}
Input PadGone(int at, Player player) {
  return {.at = at, .kind = Input::Kind::PadGone, .player = player};
}
Input FocusLost(int at) { return {.at = at, .kind = Input::Kind::FocusLost}; }
// Start, Pause or Resume, as F2 does.
Input F2(int at) { return {.at = at, .kind = Input::Kind::F2}; }

struct HeldCase {
  const char* name;
  std::vector<Input> inputs;
  // The last moment played, itself included. In the table it lies well after the final release, so
  // a repeat that did not stop would show as extra steps.
  int until;
  // Every step of a player as "TIME PLAYER FACING", in order.
  std::vector<std::string> steps;
};

// GoogleTest finds this by its name and argument, and prints the case's name instead of its raw
// bytes.
void PrintTo(const HeldCase& heldCase, std::ostream* out) { *out << heldCase.name; }

class HeldMovesTest : public GameControlFixture {
 protected:
  // The game is already running when a test begins, so the first F2 of a case pauses it and the
  // second resumes it.
  HeldMovesTest() {
    moves.SetRepeat(kTiming);
    StartGame();
  }

  // Keys go in with a physical key of 0, so two held keys can be told apart only by their codes.
  // The cases that release one key and keep the other rely on that.
  void Apply(const Input& input) {
    const milliseconds now(input.at);
    switch (input.kind) {
      case Input::Kind::Press: KeyDown(input.code, 0, false, now); break;
      case Input::Kind::Release: moves.KeyUp(input.code, 0, now); break;
      case Input::Kind::DesktopRepeat: KeyDown(input.code, 0, true, now); break;
      case Input::Kind::PadDown:
        moves.Press(MoveSource::Pad, input.player, input.padControl, input.facing, now);
        break;
      case Input::Kind::PadUp:
        moves.Lift(MoveSource::Pad, input.player, input.padControl, now);
        break;
      case Input::Kind::PadGone: moves.LiftAll(MoveSource::Pad, input.player, now); break;
      case Input::Kind::FocusLost: moves.ReleaseAll(); break;
      case Input::Kind::F2: moves.StartCommand(); break;
    }
    // Noted at once, so a step made by the press itself carries the time of the press and not that
    // of the next tick.
    NoteSteps(input.at);
  }

  // Plays the inputs and runs the repeats whenever NextStep() says, as the window's timer
  // would, up to the given moment of the test's clock.
  void Play(const std::vector<Input>& inputs, int until) {
    std::size_t next = 0;
    for (;;) {
      // Asked again on each round, since an input or a tick can bring in, put off or end the next
      // repeat.
      const std::optional<InputTime> due = moves.NextStep();
      // INT_MAX means that no repeat is due, and below that no input is left. When both hold, now
      // lies beyond until and the loop ends.
      const int tickAt = due ? static_cast<int>(due->count()) : INT_MAX;
      const int inputAt = next < inputs.size() ? inputs[next].at : INT_MAX;
      const int now = std::min(tickAt, inputAt);
      if (now > until) return;
      while (next < inputs.size() && inputs[next].at == now) Apply(inputs[next++]);
      // An input at the moment of a repeat goes first, and the tick still runs because tickAt was
      // read before it. With a desktop repeat at 850, when Black's own repeat is due too, just one
      // step may come of the two.
      if (tickAt <= now) Tick(now);
    }
  }

  // A key-down as the window hands it on: resolved once into its move.
  void KeyDown(std::int16_t code, int physicalKey, bool desktopRepeat, milliseconds now) {
    // The table is read at each press, so a test may change settings.keys up to that moment. A key
    // of nobody's is handed on too, without a move.
    moves.KeyDown(MoveOfKey(settings.keys, code), code, physicalKey, desktopRepeat, now);
  }

  void Tick(int now) {
    moves.Tick(milliseconds(now));
    NoteSteps(now);
  }

  // Every move turns the player, blocked or not: each turn in the view's log is one step.
  void NoteSteps(int now) {
    // Indexed by the number that ends a log entry: "face White 2" noted at 300 becomes "300 White
    // right". The order must stay that of Facing's values.
    static constexpr const char* kFacings[] = {"up", "left", "right", "down"};
    // Goes on where the last call stopped, so no turn is counted twice. The log may only grow
    // between calls.
    for (; seen < view.log.size(); ++seen) {
      const std::string& entry = view.log[seen];
      for (const char* player : {"White", "Black"}) {
        const std::string prefix = std::string("face ") + player + " ";
        if (entry.starts_with(prefix)) {
          steps.push_back(std::to_string(now) + " " + player + " " +
                          kFacings[std::stoi(entry.substr(prefix.size()))]);
        }
      }
    }
  }

  HeldMoves moves{control};
  std::size_t seen = 0;
  std::vector<std::string> steps;
};

// HeldMovesTest is already a GoogleTest test through its base, so only the parameter interface is
// added. TestWithParam would bring in a second Test base.
class HeldMovesTableTest : public HeldMovesTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldMovesTableTest, StepsComeAsTheDesktopWouldRepeatEachPlayersKey) {
  Play(GetParam().inputs, GetParam().until);
  EXPECT_EQ(steps, GetParam().steps);
}

// A press steps at once, then after 300 ms, then every 100 ms, for each player apart: Black's key
// from 150 repeats at 450 while White's from 0 repeats at 300. A later press of the same player
// takes over with a fresh delay, so 350 gives 650. Once it is lifted, the key still held goes on
// 100 ms later, 580 giving 680, but not before its own delay is over: after a lift at 100, the key
// pressed at 0 waits until 300.
const HeldCase kCases[] = {
    {"ATapIsOneStep",
     {Press(0, kCursorRight), Release(120, kCursorRight)},
     2000,
     {"0 White right"}},
    {"AHeldKeyRepeatsAfterTheDelayAtTheRate",
     {Press(0, kCursorRight), Release(520, kCursorRight)},
     2000,
     {"0 White right", "300 White right", "400 White right", "500 White right"}},
    {"BothHoldingAtOnceBothMove",
     {Press(0, kCursorRight), Press(150, kKeypad4), Release(620, kCursorRight),
      Release(620, kKeypad4)},
     2000,
     {"0 White right", "150 Black left", "300 White right", "400 White right", "450 Black left",
      "500 White right", "550 Black left", "600 White right"}},
    {"TheDesktopsOwnRepeatsOfTheKeyPressedLastAreNotSteps",
     {Press(0, kCursorRight), Press(150, kKeypad4), DesktopRepeat(810, kKeypad4),
      DesktopRepeat(850, kKeypad4), Release(870, kCursorRight), Release(870, kKeypad4)},
     2000,
     {"0 White right", "150 Black left", "300 White right", "400 White right", "450 Black left",
      "500 White right", "550 Black left", "600 White right", "650 Black left", "700 White right",
      "750 Black left", "800 White right", "850 Black left"}},
    {"OneReleasingLeavesTheOtherMoving",
     {Press(0, kCursorRight), Press(150, kKeypad4), Release(420, kCursorRight),
      Release(720, kKeypad4)},
     2000,
     {"0 White right", "150 Black left", "300 White right", "400 White right", "450 Black left",
      "550 Black left", "650 Black left"}},
    {"OfTwoKeysOfOnePlayerTheLastPressedRepeatsThenTheOtherTakesOver",
     {Press(0, kCursorRight), Press(350, kCursorDown), Release(580, kCursorDown),
      Release(820, kCursorRight)},
     2000,
     {"0 White right", "300 White right", "350 White down", "680 White right", "780 White right"}},
    {"ReleasingTheEarlierOfTwoKeysLeavesTheLaterRepeating",
     {Press(0, kCursorRight), Press(350, kCursorDown), Release(500, kCursorRight),
      Release(880, kCursorDown)},
     2000,
     {"0 White right", "300 White right", "350 White down", "650 White down", "750 White down",
      "850 White down"}},
    {"TheOtherKeyWaitsForItsOwnDelayBeforeTakingOver",
     {Press(0, kCursorRight), Press(50, kCursorDown), Release(100, kCursorDown),
      Release(420, kCursorRight)},
     2000,
     {"0 White right", "50 White down", "300 White right", "400 White right"}},
    {"LosingTheFocusStopsEveryRepeat",
     {Press(0, kCursorRight), Press(150, kKeypad4), FocusLost(520), Release(900, kCursorRight),
      Release(900, kKeypad4)},
     2000,
     {"0 White right", "150 Black left", "300 White right", "400 White right", "450 Black left",
      "500 White right"}},
    {"APauseStopsEveryRepeatAndAResumeDoesNotStartThemAgain",
     {Press(0, kCursorRight), Press(150, kKeypad4), F2(520), F2(560), Release(1500, kCursorRight),
      Release(1500, kKeypad4)},
     2000,
     {"0 White right", "150 Black left", "300 White right", "400 White right", "450 Black left",
      "500 White right"}},
    {"AKeyPressedDuringAPauseNeverMoves",
     {F2(0), Press(100, kCursorRight), F2(200), Release(1500, kCursorRight)},
     2000,
     {}},
    {"AKeyOfNeitherPlayerRepeatsNothing",
     {Press(0, 32), Press(10, kKeypad4), Release(20, kKeypad4), Release(900, 32)},
     2000,
     {"10 Black left"}},
    {"APadControlRepeatsLikeAKey",
     {PadDown(0, Player::Black, kStick, Facing::Up), PadUp(0 + 420, Player::Black, kStick)},
     2000,
     {"0 Black up", "300 Black up", "400 Black up"}},
    {"TheStickTurningStepsAtOnceTheNewWay",
     {PadDown(0, Player::White, kStick, Facing::Right),
      PadDown(330, Player::White, kStick, Facing::Down), PadUp(700, Player::White, kStick)},
     2000,
     {"0 White right", "300 White right", "330 White down", "630 White down"}},
    {"KeyAndPadOfOnePlayerShareHisRepeat",
     {Press(0, kCursorRight), PadDown(350, Player::White, kDPadDown, Facing::Down),
      PadUp(480, Player::White, kDPadDown), Release(700, kCursorRight)},
     2000,
     {"0 White right", "300 White right", "350 White down", "580 White right", "680 White right"}},
    {"APadThatGoesAwayStopsItsPlayersPadMovesOnly",
     {PadDown(0, Player::White, kStick, Facing::Right), Press(100, kKeypad8),
      PadGone(350, Player::White), Release(520, kKeypad8)},
     2000,
     {"0 White right", "100 Black up", "300 White right", "400 Black up", "500 Black up"}},
    {"TheKeyHeldBelowTakesOverFromAPadThatGoes",
     {Press(0, kCursorDown), PadDown(100, Player::White, kStick, Facing::Right),
      PadGone(450, Player::White), Release(720, kCursorDown)},
     2000,
     {"0 White down", "100 White right", "400 White right", "550 White down", "650 White down"}},
};

INSTANTIATE_TEST_SUITE_P(, HeldMovesTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                           // The name becomes part of the test's name, so each must be unique and
                           // made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST_F(HeldMovesTest, NothingRepeatsWhileNothingIsHeld) {
  EXPECT_FALSE(moves.NextStep());
  KeyDown(kCursorRight, 0, false, milliseconds(0));
  EXPECT_EQ(moves.NextStep(), milliseconds(300));
  moves.KeyUp(kCursorRight, 0, milliseconds(10));
  EXPECT_FALSE(moves.NextStep());
}

TEST_F(HeldMovesTest, TheReleaseIsFoundByThePlaceOnTheKeyboardWhateverItsCode) {
  // Keypad 8 held while NumLock or a shift changes what the key reads as.
  KeyDown(kKeypad8, 80, false, milliseconds(0));
  // The code differs from that of the press, but the physical key 80 is the same. Matched by code,
  // the key would seem held and go on repeating.
  moves.KeyUp(kCursorUp, 80, milliseconds(100));
  EXPECT_FALSE(moves.NextStep());
}

TEST_F(HeldMovesTest, ACodeOfNoKeyMovesNobodyAgain) {
  settings.keys[0] = 0;  // White's up: a key without a code
  // MoveOfKey() gives no move for a code of 0, even with an entry that holds it, so there is
  // nothing to repeat.
  KeyDown(0, 0, false, milliseconds(0));
  EXPECT_FALSE(moves.NextStep());
}

TEST_F(HeldMovesTest, ACodeInBothPlayersKeysRepeatsAsWhites) {
  settings.keys[4] = kCursorUp;  // Black's up is White's up too
  Play({Press(0, kCursorUp), Press(150, kKeypad4)}, 420);
  // Black's press at 150 makes a step of its own, so White's steps are picked out before
  // comparing.
  const std::vector<std::string> whites = [this] {
    std::vector<std::string> found;
    std::ranges::copy_if(steps, std::back_inserter(found),
                         [](const std::string& step) { return step.find("White") != step.npos; });
    return found;
  }();
  // Black's key pressed later does not take the repeat from White's.
  EXPECT_EQ(whites, (std::vector<std::string>{"0 White up", "300 White up", "400 White up"}));
}

TEST_F(HeldMovesTest, WithTheDesktopsRepeatOffAHeldKeyStepsOnce) {
  moves.SetRepeat({milliseconds(300), milliseconds(100), false});
  Play({Press(0, kCursorRight), Release(1500, kCursorRight)}, 2000);
  EXPECT_EQ(steps, std::vector<std::string>{"0 White right"});
}

TEST_F(HeldMovesTest, ALateTickMakesNoBurstOfSteps) {
  Apply(Press(0, kCursorRight));
  // The repeat due at 300 comes once, not once for each moment missed, and the next is counted
  // from the late tick: 1000 + 100 = 1100.
  Tick(1000);  // the loop stalled for most of a second
  EXPECT_EQ(moves.NextStep(), milliseconds(1100));
  // Due at 1100 and served at 1105, the repeat is followed by one at 1200, not 1205, so small
  // delays do not add up.
  Tick(1105);  // a few milliseconds late keeps the rate
  EXPECT_EQ(moves.NextStep(), milliseconds(1200));
  EXPECT_EQ(steps,
            (std::vector<std::string>{"0 White right", "1000 White right", "1105 White right"}));
}

TEST_F(HeldMovesTest, AResultBoxStopsEveryRepeat) {
  Apply(Press(0, kCursorRight));
  Apply(Press(0, kKeypad4));
  // Lets the next key-down find the game decided. Code 32 belongs to neither player, so that
  // key-down adds no step of its own.
  field.State().players[Player::Black].stock = 0;
  // Beneath the box the window's timers run on: the repeats must not.
  RunToTheBox([this] { Apply(Press(100, 32)); },  // the game-set check ends the game
              [this] {
                EXPECT_FALSE(moves.NextStep());
                // Both repeats were due at 300, so this tick would make steps if anything were
                // still held.
                Tick(400);
              });
  ASSERT_EQ(view.boxes.size(), 1u);
  Tick(500);
  EXPECT_FALSE(moves.NextStep());
  EXPECT_EQ(steps, (std::vector<std::string>{"0 White right", "0 Black left"}));
}

TEST_F(HeldMovesTest, TheEndOfAGameStopsEveryRepeat) {
  Apply(Press(0, kCursorRight));
  // One tick from the end, so the countdown below finishes the game while the key is still down.
  field.State().timeLeft = 1;
  control.OnCountdownTick();  // time is up
  Tick(300);
  EXPECT_FALSE(moves.NextStep());
  EXPECT_EQ(steps, std::vector<std::string>{"0 White right"});
}

TEST_F(HeldMovesTest, AHoldingSourceOfItsOwnRepeatsLikeAKey) {
  control.SetSeat(Player::Black, Seat::Network);
  Play({PadDown(0, Player::Black, kStick, Facing::Up)}, 0);
  // Input has no kind for the network, so the source is called directly and its steps are noted by
  // hand. The repeat follows at 100 + 300 = 400.
  moves.Press(MoveSource::Network, Player::Black, 1, Facing::Left, milliseconds(100));
  NoteSteps(100);
  Play({}, 420);
  moves.Lift(MoveSource::Network, Player::Black, 1, milliseconds(420));
  NoteSteps(420);
  EXPECT_FALSE(moves.NextStep());
  // Black's pad moves nobody once his seat is the network's, and is not held.
  EXPECT_EQ(steps, (std::vector<std::string>{"100 Black left", "400 Black left"}));
}

TEST_F(HeldMovesTest, GivingTheSeatAwayStopsTheRepeatsOfTheSourcesItMutes) {
  Apply(Press(0, kKeypad4));
  Apply(PadDown(0, Player::White, kStick, Facing::Right));
  Play({}, 350);
  // Black's key is still down, but his repeat due at 400 must not come. White's pad is not touched
  // by the change and keeps its rhythm.
  control.SetSeat(Player::Black, Seat::Computer);
  Play({}, 1000);
  // Both repeats of 300 fall into one tick, which moves White first although Black pressed first.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "0 Black left", "0 White right", "300 White right", "300 Black left",
                       "400 White right", "500 White right", "600 White right", "700 White right",
                       "800 White right", "900 White right", "1000 White right"}));
}

}  // namespace
}  // namespace zelkomi::game::testing
