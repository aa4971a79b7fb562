#include "ui/KeyCaptureBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <utility>

#include "ui/ObjectNames.h"

namespace zelkomi::ui {

KeyCaptureBox::KeyCaptureBox(QWidget* parent, Handlers handlers)
    : QWidget(parent), handlers_(std::move(handlers)) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  label_ = new QLabel(this);
  label_->setObjectName(QString::fromLatin1(kKeyBoxLabelName));
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void KeyCaptureBox::SetCaption(const QString& caption) {
  caption_ = caption;
  QString shown = caption;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  label_->setText(shown);
  // The whole caption, carriage return and all, is what the box says to a screen reader.
  setAccessibleName(caption);
}

bool KeyCaptureBox::event(QEvent* event) {
  // Asked before any shortcut whether it wants the key itself: always, so that Alt+C does not
  // press Close and no access key moves the focus away.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void KeyCaptureBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (handlers_.focusIn) handlers_.focusIn();
}

void KeyCaptureBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (handlers_.focusOut) handlers_.focusOut();
}

void KeyCaptureBox::keyPressEvent(QKeyEvent* event) {
  // Every key is the box's own, Escape and Enter included: none may close the dialog.
  event->accept();
  if (handlers_.keyDown) handlers_.keyDown(*event);
}

void KeyCaptureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label_->setGeometry(rect());
}

}  // namespace zelkomi::ui
