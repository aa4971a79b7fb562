#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <vector>

#include "platform/net/ReplayFile.h"
#include "ui/KeyRoute.h"

namespace zelkomi::ui {

class MainWindow;

// Plays a recorded game again in the window at its own pace: each view call when its time
// comes. The window's own game never runs meanwhile, its keys, pads and F2 move nobody, and the
// game set is shown but counted nowhere.
class ReplayPlayer : public QObject, private KeyRoute {
 public:
  ReplayPlayer(MainWindow& window, std::vector<net::ReplayEntry> entries);
  ~ReplayPlayer() override;

  // Every entry has been played.
  bool Done() const { return next_ >= entries_.size(); }

 private:
  void PlayDue();
  bool KeyPressed(const QKeyEvent&) override { return true; }
  void KeyReleased(const QKeyEvent&) override {}
  void LetGoOfEverything() override {}
  bool StartCommand() override { return true; }
  bool PadPressed(std::size_t, int, game::Facing) override { return true; }
  void PadLifted(std::size_t, int) override {}

  MainWindow& window_;
  std::vector<net::ReplayEntry> entries_;
  std::size_t next_ = 0;
  QElapsedTimer clock_;
  QTimer timer_;
};

}  // namespace zelkomi::ui
