#include "ui/ModalComesBack.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zelkomi::ui {

namespace {

void Unminimise(QWidget& window) {
  if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

// The windows beneath first, so that the modal window comes back on top of them.
void ShowAgain(QWidget& modalWindow) {
  for (QWidget* below = modalWindow.parentWidget(); below != nullptr;
       below = below->window()->parentWidget()) {
    Unminimise(*below->window());
  }
  Unminimise(modalWindow);
  modalWindow.show();
  modalWindow.raise();
  modalWindow.activateWindow();
}

class Watch : public QObject {
 public:
  explicit Watch(QWidget& window) : QObject(&window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isMinimized() && window->isModal()) {
        // Once the window manager is done with the minimise: it would undo a change made
        // while it is at work.
        QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
          if (target && target->isVisible() && target->isMinimized()) ShowAgain(*target);
        });
      }
    }
    return false;
  }
};

}  // namespace

void ComeBackWhenMinimised(QWidget& modalWindow) {
  modalWindow.installEventFilter(new Watch(modalWindow));
}

}  // namespace zelkomi::ui
