#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;
class QWidget;

namespace zelkomi::ui {

// Turns SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C, kill) into a close of the window, so the
// settings are saved as on any other close. The handler only writes a byte into a pipe; the
// close itself runs on the window's thread when the event loop reads it. Made before the
// window and before anything reads a file, so a signal during a slow start waits for the
// window to close instead of ending the process unsaved.
class SignalCloser : public QObject {
 public:
  SignalCloser();
  ~SignalCloser() override;  // gives the signals back their earlier handlers

  // The window a signal closes; a signal that came before it is served once it is named.
  void CloseOnSignal(QWidget& window);

  SignalCloser(const SignalCloser&) = delete;
  SignalCloser& operator=(const SignalCloser&) = delete;

  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

 private:
  void OnPipeReadable();

  QWidget* window_ = nullptr;
  std::array<int, 2> pipe_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace zelkomi::ui
