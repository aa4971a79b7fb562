#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>

namespace zelkomi::testsupport {

// Runs the event loop until the condition holds, or gives up after `limit`: a limit that only
// ends a wait for what should come, never a measure of how soon it came.
template <typename Condition>
bool ProcessEventsUntil(Condition condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const QDeadlineTimer deadline(limit);
  while (!condition() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return condition();
}

}  // namespace zelkomi::testsupport
