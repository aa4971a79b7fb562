#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zelkomi::ui::testing {

// Acts on the next modal window of type T once exec() has it open, as a person at the
// screen would: the action must close it (or open the next window that closes it). Should
// no such window come, the test fails and whatever modal window is up is closed, so a test
// never hangs.
template <typename T>
void WhenModalOpens(std::function<void(T&)> act) {
  auto* poll = new QTimer(qApp);
  const QDeadlineTimer deadline(5000);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, act = std::move(act)] {
    if (auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
        window != nullptr && window->isVisible()) {
      poll->deleteLater();
      poll->stop();
      act(*window);
    } else if (deadline.hasExpired()) {
      poll->deleteLater();
      poll->stop();
      ADD_FAILURE() << "the expected modal window did not open";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  poll->start(0);
}

}  // namespace zelkomi::ui::testing
