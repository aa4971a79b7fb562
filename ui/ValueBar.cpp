#include "ui/ValueBar.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace zelkomi::ui {

ValueBar::ValueBar(int minimum, int maximum, int largeStep, int value, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setPageStep(largeStep);
  setValue(value);
  setTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  // Qt's horizontal bars step the wrong way for the arrow keys by default.
  setInvertedControls(false);
}

void ValueBar::keyPressEvent(QKeyEvent* event) {
  // Qt pairs Up with Right and PageUp with a raise; Windows pairs them with a lower.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Right:
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    default: QScrollBar::keyPressEvent(event); return;
  }
  event->accept();
}

void ValueBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  // The style draws no focus on a scroll bar; without one the keys would move a bar unseen.
  QStyleOptionSlider bar;
  initStyleOption(&bar);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  focus.rect = style()
                   ->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this)
                   .adjusted(2, 2, -2, -2);
  QStylePainter painter(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace zelkomi::ui
