#include "ui/KeyDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <string_view>
#include <utility>

#include "game/GameControl.h"
#include "platform/VirtualKey.h"
#include "ui/CentreOnScreen.h"
#include "ui/DialogFrame.h"
#include "ui/DialogTexts.h"
#include "ui/KeyCaptureBox.h"
#include "ui/ObjectNames.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

namespace {

constexpr QSize kClientSize{194, 112};

}  // namespace

KeyDialog::KeyDialog(settings::SettingsRecord& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  MakeFixedDialog(*this, kClientSize);
  setWindowTitle(FromUtf8(kKeyDialogTitle));

  // Created in the order the focus visits them: the list, the button, then the box.
  actions_ = new QComboBox(this);
  actions_->setEditable(false);
  Place(*actions_, kKeyActionsName, {8, 8, 177, 20});

  close_ = new QPushButton(FromUtf8(kCloseCaption), this);
  // Not the default button: Enter from the list must not close the dialog, and in the box it
  // is a key to record.
  close_->setAutoDefault(false);
  close_->setDefault(false);
  Place(*close_, kKeyCloseName, {8, 72, 177, 41});

  KeyCaptureBox::Handlers handlers;
  handlers.focusIn = [this] { box_->SetCaption(CodeText() + FromUtf8(kKeyPrompt)); };
  handlers.focusOut = [this] { box_->SetCaption(CodeText()); };
  handlers.keyDown = [this](const QKeyEvent& event) { OnKeyDown(event); };
  box_ = new KeyCaptureBox(this, std::move(handlers));
  Place(*box_, kKeyBoxName, {8, 32, 177, 33});

  connect(actions_, &QComboBox::currentIndexChanged, this,
          [this] { box_->SetCaption(CodeText()); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  CentreOnScreen(*this);
  // The first item added is selected at once, and its code shows in the box.
  for (const std::string_view name : kKeyActionNames) actions_->addItem(FromUtf8(name));
  actions_->setCurrentIndex(0);
  actions_->setFocus(Qt::OtherFocusReason);
}

// The children outlive this part of the dialog: their last focus and selection changes must
// not reach it.
KeyDialog::~KeyDialog() {
  box_->ForgetHandlers();
  actions_->disconnect(this);
}

QString KeyDialog::CodeText() const {
  const int index = actions_->currentIndex();
  // The list has no selection only while it is being filled or torn down.
  if (index < 0) return QString();
  return FromUtf8(kKeyCodePrefix) +
         QString::number(settings_.keys[static_cast<std::size_t>(index)]);
}

void KeyDialog::OnKeyDown(const QKeyEvent& event) {
  const std::int16_t code = platform::VirtualKeyCode(event);
  // A key Windows has no code for is not taken: a 0 in the table would stand for every
  // such key at once. Nor is F2, which starts and pauses the game. The box keeps waiting for
  // another key.
  if (code == 0 || code == game::kStartKeyCode) return;
  settings_.keys[static_cast<std::size_t>(actions_->currentIndex())] = code;
  box_->SetCaption(CodeText());
  actions_->setFocus(Qt::OtherFocusReason);
}

void KeyDialog::keyPressEvent(QKeyEvent* event) {
  // Escape does not close this dialog from the list or the button either; only Close does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // Enter presses the button that has the focus, as Space does; from the list it does nothing.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && close_->hasFocus()) {
    event->accept();
    close_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelkomi::ui
