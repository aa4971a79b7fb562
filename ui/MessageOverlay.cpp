#include "ui/MessageOverlay.h"

#include <QTimer>
#include <algorithm>

#include "ui/FieldWidget.h"
#include "ui/ObjectNames.h"

namespace zelkomi::ui {

namespace {

// The interval is a 16-bit count of milliseconds, so a message lasts at most 32 s; a
// negative time is taken as 0 and keeps the message up.
constexpr int kLongestMessageSeconds = 32;

}  // namespace

MessageOverlay::MessageOverlay(FieldWidget& field, QObject* parent)
    : QObject(parent), field_(field), timerMsg_(new QTimer(this)) {
  timerMsg_->setObjectName(QString::fromLatin1(kMessageTimerName));
  timerMsg_->setTimerType(Qt::PreciseTimer);
  connect(timerMsg_, &QTimer::timeout, this, &MessageOverlay::OnTimerMsgTick);
}

void MessageOverlay::Show(const QString& text, std::int16_t seconds) {
  field_.SetOverlay(text, true);
  const int interval = std::clamp<int>(seconds, 0, kLongestMessageSeconds) * 1000;
  // A QTimer with interval 0 would fire at once: 0 means idle, so the timer stops.
  if (interval == 0) {
    timerMsg_->stop();
  } else {
    timerMsg_->start(interval);  // counts afresh from now
  }
}

void MessageOverlay::OnTimerMsgTick() {
  field_.SetOverlay(field_.OverlayText(), false);
  timerMsg_->stop();
}

}  // namespace zelkomi::ui
