// The pads as the game hears of them, driven by SDL's virtual pads: no hardware needed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "platform/pads/Gamepads.h"
#include "tests/support/EventLoop.h"
#include "tests/support/VirtualPad.h"

namespace zelkomi::platform {
namespace {

using testsupport::VirtualPad;

// The watches need an event loop: one Qt application for the whole run.
class QtCoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<QCoreApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "pads_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtCoreEnvironment);

// Every call, as "down SEAT CONTROL DIRECTION", "up SEAT CONTROL", "button SEAT NAME",
// "gone SEAT".
class RecordingListener : public PadListener {
 public:
  void OnPadMoveDown(std::size_t seat, PadControl control, PadDirection direction) override {
    calls.push_back("down " + std::to_string(seat) + " " + Name(control) + " " + Name(direction));
  }
  void OnPadMoveUp(std::size_t seat, PadControl control) override {
    calls.push_back("up " + std::to_string(seat) + " " + Name(control));
  }
  void OnPadButton(std::size_t seat, PadButton button) override {
    calls.push_back("button " + std::to_string(seat) +
                    (button == PadButton::Start ? " Start" : " A"));
  }
  void OnPadGone(std::size_t seat) override { calls.push_back("gone " + std::to_string(seat)); }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;

 private:
  static std::string Name(PadControl control) {
    switch (control) {
      case PadControl::DPadUp: return "DPadUp";
      case PadControl::DPadLeft: return "DPadLeft";
      case PadControl::DPadRight: return "DPadRight";
      case PadControl::DPadDown: return "DPadDown";
      case PadControl::Stick: return "Stick";
    }
    return "?";
  }
  static std::string Name(PadDirection direction) {
    switch (direction) {
      case PadDirection::Up: return "Up";
      case PadDirection::Left: return "Left";
      case PadDirection::Right: return "Right";
      case PadDirection::Down: return "Down";
    }
    return "?";
  }
};

class GamepadsTest : public ::testing::Test {
 protected:
  // The device folder is one of the test's own: nothing comes or goes there unless the test
  // says so.
  QTemporaryDir folder;
  RecordingListener listener;
  Gamepads pads{listener, folder.path().toStdString()};
};

using Calls = std::vector<std::string>;

TEST_F(GamepadsTest, TheFirstPadsDPadMovesSeatZeroForAsLongAsItIsHeld) {
  VirtualPad pad;
  pads.Update();
  EXPECT_EQ(pads.Seated(), 1u);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 0 DPadUp Up", "down 0 DPadRight Right"}));
  pad.Release(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"up 0 DPadUp"}));
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pads.Update();
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 0 DPadLeft Left", "down 0 DPadDown Down"}));
}

TEST_F(GamepadsTest, TheSecondPadHasSeatOneAndAThirdWaitsForASeat) {
  VirtualPad first;
  VirtualPad second;
  VirtualPad third;
  pads.Update();
  EXPECT_EQ(pads.Seated(), 2u);
  second.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  third.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 1 DPadDown Down"}));

  // The first pad goes: its seat goes to the pad that waited longest.
  first.Unplug();
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"gone 0"}));
  EXPECT_EQ(pads.Seated(), 2u);
  third.Release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  pads.Update();
  third.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"up 0 DPadLeft", "down 0 DPadUp Up"}));
}

TEST_F(GamepadsTest, APadThatGoesAwayFreesItsSeat) {
  auto pad = std::make_unique<VirtualPad>();
  pads.Update();
  pad->Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pads.Update();
  listener.TakeCalls();
  pad.reset();
  pads.Update();
  // SDL lets go of what the pad held before it tells of the pad's going.
  EXPECT_EQ(listener.TakeCalls(), (Calls{"up 0 DPadRight", "gone 0"}));
  EXPECT_EQ(pads.Seated(), 0u);
  VirtualPad next;
  pads.Update();
  next.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 0 DPadRight Right"}));
}

TEST_F(GamepadsTest, TheStickPointsPastItsDeadZoneOnly) {
  VirtualPad pad;
  pads.Update();
  pad.Stick(8000, -8000);  // a worn stick's rest
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), Calls{});
  pad.Stick(30000, -2000);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 0 Stick Right"}));
  pad.Stick(30000, -31000);  // round the corner to up, without passing the centre
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), Calls{});
  pad.Stick(3000, -31000);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"down 0 Stick Up"}));
  pad.Stick(0, 0);
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"up 0 Stick"}));
}

TEST_F(GamepadsTest, StartAndAAreTold) {
  VirtualPad first;
  VirtualPad second;
  pads.Update();
  second.Press(SDL_CONTROLLER_BUTTON_START);
  pads.Update();
  second.Release(SDL_CONTROLLER_BUTTON_START);
  first.Press(SDL_CONTROLLER_BUTTON_A);
  first.Press(SDL_CONTROLLER_BUTTON_B);  // no use in the game
  pads.Update();
  EXPECT_EQ(listener.TakeCalls(), (Calls{"button 1 Start", "button 0 A"}));
}

using testsupport::ProcessEventsUntil;

TEST_F(GamepadsTest, APadThatComesIsFoundWhenTheDeviceFolderChanges) {
  VirtualPad pad;
  // Nothing polls: without a change in the folder the pad is not looked for.
  const QDeadlineTimer quiet(300);
  while (!quiet.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(pads.Seated(), 0u);

  QFile device(folder.filePath(QStringLiteral("event7")));
  ASSERT_TRUE(device.open(QIODevice::WriteOnly));
  device.close();
  EXPECT_TRUE(ProcessEventsUntil([&] { return pads.Seated() == 1; }));
}

TEST_F(GamepadsTest, APadThatGoesIsLetGoWhenTheDeviceFolderChanges) {
  auto pad = std::make_unique<VirtualPad>();
  pads.Update();
  pad.reset();
  QFile device(folder.filePath(QStringLiteral("event7")));
  ASSERT_TRUE(device.open(QIODevice::WriteOnly));
  device.close();
  EXPECT_TRUE(ProcessEventsUntil([&] { return listener.calls == Calls{"gone 0"}; }));
}

}  // namespace
}  // namespace zelkomi::platform
