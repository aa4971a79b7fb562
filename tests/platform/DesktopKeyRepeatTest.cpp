// The desktop's key repeat as the X server has it; runs under a private X server.
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "platform/desktop/DesktopKeyRepeat.h"

// After Qt's headers: Xlib defines macros (Bool, Status) that Qt's own names would clash with.
#include <X11/XKBlib.h>

namespace zelkomi::platform {
namespace {

using std::chrono::milliseconds;

class QtGuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<QGuiApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[24] = "key_repeat_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtGuiEnvironment);

// Sets the server's repeat as `xset r rate` and `xset r off` would, and puts its defaults
// back afterwards.
class DesktopKeyRepeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    display_ = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    SetRate(660, 40);
    SetRepeating(true);
  }

  void SetRate(unsigned delayMs, unsigned intervalMs) {
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs);
    XSync(display_, False);
  }
  void SetRepeating(bool on) {
    XkbChangeEnabledControls(display_, XkbUseCoreKbd, XkbRepeatKeysMask,
                             on ? XkbRepeatKeysMask : 0);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
};

std::optional<KeyRepeat> DesktopKeyRepeat() { return DesktopKeyRepeatQuestion().Answer(); }

TEST_F(DesktopKeyRepeatTest, AFreshServerRepeatsAfter660MsAt25PerSecond) {
  EXPECT_EQ(DesktopKeyRepeat(), (KeyRepeat{milliseconds(660), milliseconds(40), true}));
}

TEST_F(DesktopKeyRepeatTest, TheServersDelayAndRateAreRead) {
  SetRate(250, 20);
  EXPECT_EQ(DesktopKeyRepeat(), (KeyRepeat{milliseconds(250), milliseconds(20), true}));
}

TEST_F(DesktopKeyRepeatTest, RepeatingSwitchedOffIsRead) {
  SetRepeating(false);
  const std::optional<KeyRepeat> repeat = DesktopKeyRepeat();
  ASSERT_TRUE(repeat);
  EXPECT_FALSE(repeat->on);
}

// The answer is the repeat at the asking, however late it is read; an answer left unread is
// dropped, and the questions after it get their own.
TEST_F(DesktopKeyRepeatTest, EachQuestionGetsTheRepeatOfItsOwnMoment) {
  SetRate(300, 30);
  DesktopKeyRepeatQuestion before;
  { DesktopKeyRepeatQuestion unread; }
  SetRate(450, 15);
  DesktopKeyRepeatQuestion after;
  EXPECT_EQ(after.Answer(), (KeyRepeat{milliseconds(450), milliseconds(15), true}));
  EXPECT_EQ(before.Answer(), (KeyRepeat{milliseconds(300), milliseconds(30), true}));
  EXPECT_EQ(before.Answer(), std::nullopt) << "a second reading";
}

}  // namespace
}  // namespace zelkomi::platform
