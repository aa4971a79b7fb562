#include "ui/DialogFrame.h"

#include <QDialog>
#include <QEvent>
#include <QPalette>
#include <QWindow>

#include "platform/desktop/WindowManager.h"
#include "ui/KanaAccessKeys.h"
#include "ui/ModalComesBack.h"

namespace zelkomi::ui {

namespace {

// The control with the focus shows it from the start, not only once Tab has been pressed: a
// player at the keyboard sees what the arrow keys are going to move. The toolkit forgets the
// keyboard's use each time a window is shown, so it is told again then.
class FocusAlwaysShown : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return false;
  }
};

}  // namespace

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
  dialog.installEventFilter(new FocusAlwaysShown(&dialog));
  // Some window managers draw the buttons all the same.
  ComeBackWhenMinimised(dialog);
  UseKanaAccessKeys(dialog);
}

void Place(QWidget& control, const char* objectName, const QRect& pixels) {
  control.setObjectName(QString::fromLatin1(objectName));
  control.setGeometry(pixels);
}

}  // namespace zelkomi::ui
