#pragma once

#include <functional>

class QWidget;

namespace zelkomi::ui {

// Runs `action` once, after the widget's first picture has gone to the screen.
void AfterFirstPaint(QWidget& widget, std::function<void()> action);

}  // namespace zelkomi::ui
