// Gamepads drive the players through the real window, as SDL's virtual pads: the first pad
// White, the second Black. The repeats run on the test's clock, tick by tick.
#include <QMessageBox>
#include <memory>

#include "tests/support/VirtualPad.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/PlayerInput.h"

namespace zelkomi::ui::testing {
namespace {

using testsupport::VirtualPad;

// Nothing reaches the players here until a test calls UpdatePads, and no repeat falls due until it
// calls TickAt, so the tests do not depend on real time. White's home is (0,0) and Black's (12,8);
// the expected cells are counted from there.
class PadTest : public WindowFixture {
 protected:
  // The order matters: pads move nobody while the window is inactive, the clock has to be in place
  // before the first press is timed, and White's pad is attached before Black's because the first
  // pad plays White.
  void SetUp() override {
    ASSERT_TRUE(ShowActive(*window_));
    Input().SetClock([this] { return game::InputTime(now_); });
    Input().Pads();  // SDL's game controllers up, before any virtual pad
    white_ = std::make_unique<VirtualPad>();
    black_ = std::make_unique<VirtualPad>();
    UpdatePads();
  }
  // Runs while the pads and now_ still exist: the fixture's own members are destroyed before the
  // window in the base class, and the clock lambda reads now_ through this.
  void TearDown() override { Input().LetGoOfEverything(); }

  PlayerInput& Input() { return window_->Input(); }
  // What a real pad's device file wakes the window for.
  void UpdatePads() { Input().Pads().Update(); }
  // Updates after each edge, so the press is delivered on its own before the release.
  void Tap(VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Press(button);
    UpdatePads();
    pad.Release(button);
    UpdatePads();
  }
  // Sets the clock first, since the handler is called directly and takes the time from it; the
  // real timer is never waited for.
  void TickAt(int ms) {
    now_ = ms;
    Input().OnRepeatTimer();
  }
  const game::GameState& State() { return window_->Control().State(); }
  game::Cell White() { return State().players[game::Player::White].cell; }
  game::Cell Black() { return State().players[game::Player::Black].cell; }

  int now_ = 0;
  std::unique_ptr<VirtualPad> white_;
  std::unique_ptr<VirtualPad> black_;
};

TEST_F(PadTest, StartStartsPausesAndResumesAGame) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Running);
  Tap(*black_, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Paused);
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Running);
}

TEST_F(PadTest, ADPadPressMovesThePadsPlayerOneCell) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  Tap(*white_, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Tap(*black_, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(White(), (game::Cell{0, 1}));
  EXPECT_EQ(Black(), (game::Cell{11, 8}));
  // The release has ended the hold, so no repeat is left pending.
  EXPECT_FALSE(Input().RepeatTimer().isActive());
}

TEST_F(PadTest, AHeldStickMovesOnAtTheRepeatRate) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  white_->Stick(32767, 0);
  UpdatePads();
  EXPECT_EQ(White().x, 1);
  // Nothing on the offscreen platform says otherwise: the first repeat after 660 ms, then
  // one every 40 ms.
  EXPECT_EQ(Input().RepeatTimer().interval(), 660);
  TickAt(660);
  EXPECT_EQ(Input().RepeatTimer().interval(), 40);
  // Ticks at 700, 740, 780 and 820 ms. With the push itself and the repeat at 660 ms that makes 1
  // + 1 + 4 = 6 cells.
  for (int tick = 1; tick <= 4; ++tick) TickAt(660 + 40 * tick);
  EXPECT_EQ(White().x, 6);
  // A centred stick counts as letting go, without any button event.
  white_->Stick(0, 0);
  UpdatePads();
  EXPECT_FALSE(Input().RepeatTimer().isActive());
  EXPECT_EQ(White().x, 6);
}

// One timer serves both pads: the press and the ticks at 660 and 700 ms give each player three
// cells, White from y 0 to 3 and Black from y 8 to 5.
TEST_F(PadTest, BothPadsHeldBothPlayersMoveOn) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  white_->Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  black_->Stick(0, -32768);
  UpdatePads();
  TickAt(660);
  TickAt(700);
  EXPECT_EQ(White(), (game::Cell{0, 3}));
  EXPECT_EQ(Black(), (game::Cell{12, 5}));
}

TEST_F(PadTest, ThePadsRemovalStopsHisPlayer) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  black_->Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  UpdatePads();
  TickAt(660);
  ASSERT_EQ(Black().y, 6);
  // The pad goes while its Up is still held, so no release is sent. Black has come from y 8 to 6;
  // a hold that outlived the pad would take him to 5 at the 700 ms tick.
  black_.reset();
  UpdatePads();
  EXPECT_FALSE(Input().RepeatTimer().isActive());
  TickAt(700);
  EXPECT_EQ(Black().y, 6);
}

TEST_F(PadTest, NoPadMovesAPlayerWhileTheWindowIsNotActive) {
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  QWidget other;
  ASSERT_TRUE(ShowActive(other));
  Tap(*white_, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  // Were it heeded, this Start would pause the running game.
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(White(), (game::Cell{0, 0}));
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Running);
}

TEST_F(PadTest, AAnswersTheResultBoxLikeEnter) {
  // Set before the game starts, so that one blast is enough to end it.
  settings_.stock = 1;
  Tap(*white_, SDL_CONTROLLER_BUTTON_START);
  // White walks to the left of the charge, Black on his last life to the right of it.
  game::GameControl& control = window_->Control();
  using game::Facing;
  using game::MoveSource;
  using game::Player;
  // The walks bypass the pads, one cell a call: White by (0,4) to (5,4), Black by (12,4) to (7,4),
  // which leaves the charge between them at (6,4).
  for (int step = 0; step < 4; ++step) control.OnMove(MoveSource::Pad, Player::White, Facing::Down);
  for (int step = 0; step < 5; ++step) control.OnMove(MoveSource::Pad, Player::White, Facing::Right);
  for (int step = 0; step < 4; ++step) control.OnMove(MoveSource::Pad, Player::Black, Facing::Up);
  for (int step = 0; step < 5; ++step) control.OnMove(MoveSource::Pad, Player::Black, Facing::Left);
  ASSERT_EQ(White(), (game::Cell{5, 4}));
  ASSERT_EQ(Black(), (game::Cell{7, 4}));
  bool answered = false;
  // Registered before the push that ends the game. The box is answered later, while events are
  // processed, and by the loser's pad.
  WhenModalOpens<QMessageBox>([&](QMessageBox&) {
    Tap(*black_, SDL_CONTROLLER_BUTTON_A);
    answered = true;
  });
  // White pushes the charge onto Black.
  Tap(*white_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(control.Control(), game::ControlState::ResultOnShow);
  ASSERT_TRUE(ProcessEventsUntil([&] { return answered; }));
  // The flag is set inside the handler, possibly before the box has closed, so its closing is
  // awaited separately before the state is checked.
  EXPECT_TRUE(ProcessEventsUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(control.Control(), game::ControlState::Idle);
  EXPECT_EQ(settings_.whiteWins, 1);
}

}  // namespace
}  // namespace zelkomi::ui::testing
