#include "ui/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/desktop/WindowManager.h"
#include "platform/units/Rounding.h"
#include "platform/units/Twips.h"

namespace zelkomi::ui {

int CentredCoordinate(int screenTwips, int windowTwips) {
  const double centred = (static_cast<double>(screenTwips) - windowTwips) / 2.0;
  if (const auto fitting = platform::ToInt16HalfEven(centred)) return *fitting;
  return static_cast<int>(platform::RoundHalfEven(centred));
}

namespace {

int ToPixels(int twips) {
  return static_cast<int>(platform::RoundHalfEven(platform::TwipsToPixels(twips)));
}

// The frame around the window, as the toolkit knows it: as drawn on a shown window, none yet
// on one not shown.
QMargins KnownFrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void Centre(QWidget& window, const QMargins& frame) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize outer = window.size().grownBy(frame);
  const int left = CentredCoordinate(platform::PixelsToTwips(area.width()),
                                     platform::PixelsToTwips(outer.width()));
  const int top = CentredCoordinate(platform::PixelsToTwips(area.height()),
                                    platform::PixelsToTwips(outer.height()));
  // The frame's corner goes to the centred place; the window itself lies inside the frame.
  // Placed by its inside, the window is shown right there at once and never moves after.
  const QPoint frameCorner(area.left() + ToPixels(left), area.top() + ToPixels(top));
  window.setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  // The frame of a window not yet shown comes from the window manager, where it can tell.
  if (window.isVisible() || !platform::FramesAreAskedOfTheWindowManager()) {
    Centre(window, KnownFrameOf(window));
    return;
  }
  platform::FrameExtentsQuestion frame;
  window.winId();  // the window manager is asked about a native window
  frame.Ask(*window.windowHandle());
  CentreOnScreen(window, frame);
}

void CentreOnScreen(QWidget& window, platform::FrameExtentsQuestion& frame) {
  Centre(window, frame.Answer().value_or(KnownFrameOf(window)));
}

}  // namespace zelkomi::ui
