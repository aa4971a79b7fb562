#include "ui/SignalCloser.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "diagnostics/Problem.h"

namespace zelkomi::ui {

namespace {

// The write end for the handler; one closer exists at a time.
std::atomic<int> gWakeFd{-1};  // lock-free, so the handler may read it

extern "C" void OnTerminatingSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // Async-signal-safe: a full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(gWakeFd.load(), &byte, 1);
  errno = savedErrno;
}

}  // namespace

SignalCloser::SignalCloser() {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    diagnostics::ReportProblem(std::string("no pipe for signals (") + std::strerror(errno) +
                               "); SIGTERM will not save the settings");
    return;
  }
  gWakeFd.store(pipe_[1]);
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SignalCloser::OnPipeReadable);

  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &action, &previous_[i]);
  }
}

SignalCloser::~SignalCloser() {
  if (pipe_[0] < 0) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  gWakeFd.store(-1);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void SignalCloser::CloseOnSignal(QWidget& window) {
  window_ = &window;
  if (notifier_ != nullptr) notifier_->setEnabled(true);
}

void SignalCloser::OnPipeReadable() {
  if (window_ == nullptr) {
    // Nothing to close yet: the byte waits in the pipe for the window.
    notifier_->setEnabled(false);
    return;
  }
  char drain[64];
  while (::read(pipe_[0], drain, sizeof drain) > 0) {
  }
  window_->close();
}

}  // namespace zelkomi::ui
