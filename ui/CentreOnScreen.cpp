#include "ui/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/Rounding.h"
#include "platform/Twips.h"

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

}  // namespace

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize outer = window.frameGeometry().size();
  const int left = CentredCoordinate(platform::PixelsToTwips(area.width()),
                                     platform::PixelsToTwips(outer.width()));
  const int top = CentredCoordinate(platform::PixelsToTwips(area.height()),
                                    platform::PixelsToTwips(outer.height()));
  window.move(area.left() + ToPixels(left), area.top() + ToPixels(top));
}

}  // namespace zelkomi::ui
