#include "ui/ExclamationBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "ui/InterfaceFont.h"

namespace zelkomi::ui {

namespace {

// The icon and the minimise, maximise and close buttons.
constexpr int kTitleBarSquares = 4;
// Room between the caption and what stands beside it, at either end.
constexpr int kTitleGap = 8;

// The box sizes itself to its text each time it is shown, within the least width its layout
// allows: a row of that width under everything else keeps it wide enough.
void KeepAtLeast(QMessageBox& box, int width) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const QMargins margins = grid->contentsMargins();
  const int inside = width - margins.left() - margins.right();
  grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int TitleBarWidth(const QString& title, const QStyle& style) {
  QFont face = InterfaceFont();
  face.setBold(true);
  const int square = style.pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(face).horizontalAdvance(title) + kTitleBarSquares * square + 2 * kTitleGap;
}

void KeepWideEnoughForItsTitle(QMessageBox& box) {
  KeepAtLeast(box, TitleBarWidth(box.windowTitle(), *box.style()));
}

}  // namespace zelkomi::ui
