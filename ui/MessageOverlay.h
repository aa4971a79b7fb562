#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;

namespace zelkomi::ui {

class FieldWidget;

// The big red message over the field and its timer TimerMsg. A message shows at once; its
// display time counts from its own call and replaces whatever an earlier call asked for;
// 0 seconds keeps it up until a later message's time runs out.
class MessageOverlay : public QObject {
 public:
  MessageOverlay(FieldWidget& field, QObject* parent);

  void Show(const QString& text, std::int16_t seconds);

 private:
  // TimerMsg's tick: hides the message and leaves the timer idle.
  void OnTimerMsgTick();

  FieldWidget& field_;
  QTimer* timerMsg_;
};

}  // namespace zelkomi::ui
