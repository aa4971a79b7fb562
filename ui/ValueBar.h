#pragma once

#include <QScrollBar>

namespace zelkomi::ui {

// A horizontal scroll bar that sets one number of the settings dialog. It behaves like the
// scroll bars of Windows dialogs: it takes the focus (by Tab or a click), Left and Up lower
// the value by the small step, Right and Down raise it, PageUp lowers it by the large step,
// PageDown raises it, Home and End go to the ends. Dragging the thumb changes the value only
// when the thumb is let go, so whatever follows the value moves once, at the end of a drag.
// A focus frame on the thumb shows which bar the keys move.
class ValueBar : public QScrollBar {
 public:
  ValueBar(int minimum, int maximum, int largeStep, int value, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelkomi::ui
