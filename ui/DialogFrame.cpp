#include "ui/DialogFrame.h"

#include <QDialog>
#include <QPalette>
#include <QWindow>

#include "platform/WindowManager.h"

namespace zelkomi::ui {

void MakeFixedDialog(QDialog& dialog, QSize clientPixels) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog.setFixedSize(clientPixels);
  QPalette colours = dialog.palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Base));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
  dialog.setPalette(colours);
  dialog.setAutoFillBackground(true);
  // The toolkit's own hints leave the window manager free to add its usual buttons; the
  // dialog asks for the caption alone, so that minimising a modal dialog cannot hide the
  // game behind it.
  dialog.winId();
  platform::AskForCaptionOnlyFrame(*dialog.windowHandle());
}

void Place(QWidget& control, const char* objectName, const QRect& pixels) {
  control.setObjectName(QString::fromLatin1(objectName));
  control.setGeometry(pixels);
}

}  // namespace zelkomi::ui
