#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/EventLoop.h"

// What the window and dialog tests share.
namespace zelkomi::ui::testing {

// The child of a window by its object name; a missing one ends the test with its name.
template <typename T>
T& ChildOf(const QWidget& parent, const char* name) {
  auto* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *child;
}

// Shows a window and waits until it is active, for what needs the keyboard focus.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

using testsupport::ProcessEventsUntil;

// A timer's tick, at once: what its timeout would do, without waiting for it.
inline void Fire(QTimer& timer) {
  if (!QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection)) {
    throw std::runtime_error("the timer's timeout cannot be called");
  }
}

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
