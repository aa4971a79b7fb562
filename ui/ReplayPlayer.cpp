#include "ui/ReplayPlayer.h"

#include <algorithm>

#include "platform/net/ViewMessages.h"
#include "ui/MainWindow.h"

namespace zelkomi::ui {

ReplayPlayer::ReplayPlayer(MainWindow& window, std::vector<net::ReplayEntry> entries)
    : QObject(&window), window_(window), entries_(std::move(entries)) {
  window_.SetKeyRoute(this);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { PlayDue(); });
  clock_.start();
  timer_.start(0);
}

ReplayPlayer::~ReplayPlayer() { window_.SetKeyRoute(nullptr); }

void ReplayPlayer::PlayDue() {
  // A result box keeps its call until it is closed; what was recorded after it came later too.
  while (next_ < entries_.size() && entries_[next_].atMs <= clock_.elapsed()) {
    const net::Message message = entries_[next_++].message;
    net::PlayViewCall(message, window_);
  }
  if (Done()) return;
  timer_.start(static_cast<int>(std::max<qint64>(0, entries_[next_].atMs - clock_.elapsed())));
}

}  // namespace zelkomi::ui
