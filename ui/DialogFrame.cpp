#include "ui/DialogFrame.h"

#include <QDialog>
#include <QPalette>

namespace zelkomi::ui {

void MakeFixedDialog(QDialog& dialog, QSize clientPixels) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog.setFixedSize(clientPixels);
  QPalette colours = dialog.palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Base));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
  dialog.setPalette(colours);
  dialog.setAutoFillBackground(true);
}

void Place(QWidget& control, const char* objectName, const QRect& pixels) {
  control.setObjectName(QString::fromLatin1(objectName));
  control.setGeometry(pixels);
}

}  // namespace zelkomi::ui
