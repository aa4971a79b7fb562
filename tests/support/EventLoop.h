#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace zelkomi::testsupport {

// Runs the event loop until the condition holds, or gives up after a few seconds.
template <typename Condition>
bool ProcessEventsUntil(Condition condition) {
  const QDeadlineTimer deadline(5000);
  while (!condition() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return condition();
}

}  // namespace zelkomi::testsupport
