#include "ui/KeyDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <array>
#include <utility>

#include "platform/VirtualKey.h"
#include "ui/CentreOnScreen.h"
#include "ui/DialogFrame.h"
#include "ui/KeyCaptureBox.h"

namespace zelkomi::ui {

namespace {

constexpr QSize kClientSize{194, 112};

// In the order of the key table: White up, left, right, down, then Black. The gap is an
// ideographic space.
constexpr std::array<const char*, settings::kKeyCount> kActionNames{
    "白\u3000上", "白\u3000左", "白\u3000右", "白\u3000下",
    "黒\u3000上", "黒\u3000左", "黒\u3000右", "黒\u3000下",
};

// Under the code while the box waits: a line feed, then a carriage return, then the words.
const QString kPrompt = QStringLiteral("\n\rキーを押してください");

}  // namespace

FoskKey::FoskKey(settings::SettingsRecord& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  MakeFixedDialog(*this, kClientSize);
  setWindowTitle(QStringLiteral("ｷｰｶｽﾀﾏｲｽﾞ"));

  // Created in the order the focus visits them: the list, the button, then the box.
  actions_ = new QComboBox(this);
  actions_->setEditable(false);
  Place(*actions_, "Combo1", {8, 8, 177, 20});

  auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  // Neither Enter nor Escape may press it: both are keys to record.
  close->setAutoDefault(false);
  close->setDefault(false);
  Place(*close, "Command1", {8, 72, 177, 41});

  KeyCaptureBox::Handlers handlers;
  handlers.focusIn = [this] { box_->SetCaption(CodeText() + kPrompt); };
  handlers.focusOut = [this] { box_->SetCaption(CodeText()); };
  handlers.keyDown = [this](const QKeyEvent& event) { OnKeyDown(event); };
  box_ = new KeyCaptureBox(this, std::move(handlers));
  Place(*box_, "Pic1", {8, 32, 177, 33});
  box_->SetCaption(QStringLiteral("Label1"));

  connect(actions_, &QComboBox::currentIndexChanged, this,
          [this] { box_->SetCaption(CodeText()); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  CentreOnScreen(*this);
  for (const char* name : kActionNames) actions_->addItem(QString::fromUtf8(name));
  actions_->setCurrentIndex(0);
  actions_->setFocus(Qt::OtherFocusReason);
}

// The children outlive this part of the dialog: their last focus and selection changes must
// not reach it.
FoskKey::~FoskKey() {
  box_->ForgetHandlers();
  actions_->disconnect(this);
}

const QString& FoskKey::LabelText() const { return box_->Caption(); }

QString FoskKey::CodeText() const {
  const int index = actions_->currentIndex();
  // The list has no selection only while it is being filled or torn down.
  if (index < 0) return QString();
  return QStringLiteral("KeyCode:") +
         QString::number(settings_.Keys[static_cast<std::size_t>(index)]);
}

void FoskKey::OnKeyDown(const QKeyEvent& event) {
  const std::int16_t code = platform::VirtualKeyCode(event);
  // A key Windows has no code for is not taken: a 0 in the table would stand for every
  // such key at once. The box keeps waiting for another one.
  if (code == 0) return;
  settings_.Keys[static_cast<std::size_t>(actions_->currentIndex())] = code;
  box_->SetCaption(CodeText());
  actions_->setFocus(Qt::OtherFocusReason);
}

void FoskKey::keyPressEvent(QKeyEvent* event) {
  // Escape does not close this dialog from the list or the button either; only Close does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zelkomi::ui
