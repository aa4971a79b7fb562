// Every way of closing goes the one path: the close box, Exit, and the signals that would
// otherwise end the process without saving.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <ctime>

#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SignalCloser.h"

namespace zelkomi::ui::testing {
namespace {

class ShutdownTest : public WindowFixture {};

TEST_F(ShutdownTest, CloseBoxRunsTheCloseActionOnce) {
  window_->show();
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(Closes(), 1);
}

TEST_F(ShutdownTest, TheMusicIsStoppedAndClosedBeforeTheSettingsAreSaved) {
  window_->show();
  window_->Control().OnStartCommand();
  events_.clear();
  window_->close();
  EXPECT_EQ(events_,
            (std::vector<std::string>{"stop \"midifile\"", "close \"midifile\"", "close action"}));
}

TEST_F(ShutdownTest, ClosingDuringAGameRunsTheSamePath) {
  window_->show();
  window_->Control().OnStartCommand();
  window_->ExitAction().trigger();
  EXPECT_EQ(Closes(), 1);
}

class CountingWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    event->accept();
  }
};

class SignalCloserTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalCloserTest, SignalClosesTheWindowOnItsOwnThread) {
  CountingWindow window;
  window.show();
  struct sigaction before {};
  sigaction(GetParam(), nullptr, &before);
  {
    SignalCloser closer;
    closer.CloseOnSignal(window);
    std::raise(GetParam());
    // The handler only wrote into the pipe: nothing is closed until the loop runs.
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return window.closes == 1; }));
  }
  // Afterwards the signal has its earlier handler back.
  struct sigaction current {};
  sigaction(GetParam(), nullptr, &current);
  EXPECT_EQ(current.sa_handler, before.sa_handler);
}

// The program makes the closer before its window, so that a signal during a slow start is
// not lost: it waits for the window, and closes it once it is named.
TEST_P(SignalCloserTest, ASignalBeforeTheWindowClosesItOnceItIsNamed) {
  CountingWindow window;
  window.show();
  SignalCloser closer;
  std::raise(GetParam());
  // The loop runs a fifth of a second without a window to close, and waits instead of
  // spinning on the waiting byte: it takes next to no processor time.
  const auto cpuBefore = std::clock();
  QEventLoop loop;
  QTimer::singleShot(200, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_LT(std::clock() - cpuBefore, CLOCKS_PER_SEC / 10) << "the loop spun on the signal's byte";
  EXPECT_EQ(window.closes, 0);
  closer.CloseOnSignal(window);
  EXPECT_TRUE(ProcessEventsUntil([&] { return window.closes == 1; }));
}

INSTANTIATE_TEST_SUITE_P(TerminatingSignals, SignalCloserTest,
                         ::testing::ValuesIn(SignalCloser::kSignals),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace zelkomi::ui::testing
