#include "ui/InterfaceFont.h"

#include <QApplication>
#include <QFont>

namespace zelkomi::ui {

namespace {

constexpr int kInterfacePixels = 12;

}  // namespace

QFont InterfaceFont() {
  // IPAGothic, not its proportional twin IPAPGothic: the proportional digits are too wide.
  QFont font(QStringLiteral("IPAGothic"));
  font.setStyleHint(QFont::SansSerif);
  // Pixels rather than points: the size stays whatever dpi the desktop claims.
  font.setPixelSize(kInterfacePixels);
  return font;
}

void UseInterfaceFont() { QApplication::setFont(InterfaceFont()); }

}  // namespace zelkomi::ui
