#include "ui/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace zelkomi::ui {
namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& widget, std::function<void()> action)
      : QObject(&widget), action_(std::move(action)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued: the toolkit hands the painted picture to the screen before it comes back to
      // its event loop.
      QTimer::singleShot(0, watched, std::move(action_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

void AfterFirstPaint(QWidget& widget, std::function<void()> action) {
  new FirstPaintWatch(widget, std::move(action));
}

}  // namespace zelkomi::ui
