#include "ui/KanaAccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace zelkomi::ui {

namespace {

constexpr char16_t kFirstKatakanaLetter = u'\u30A1';  // ァ
constexpr char16_t kLastKatakanaLetter = u'\u30FA';   // ヺ

// A half-width katakana letter and its full-width twin compare as the full-width one.
QString Folded(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

bool IsKatakanaLetter(const QString& folded) {
  return folded.size() == 1 && folded[0] >= QChar(kFirstKatakanaLetter) &&
         folded[0] <= QChar(kLastKatakanaLetter);
}

// The letters a caption marks, in order; "&&" is a literal ampersand.
std::vector<QChar> Marks(const QString& caption) {
  std::vector<QChar> marks;
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    ++i;
    if (caption[i] != QLatin1Char('&')) marks.push_back(caption[i]);
  }
  return marks;
}

// The captions whose access keys work with Alt anywhere in the window.
QStringList WindowCaptions(const QWidget& window) {
  QStringList captions;
  const auto usable = [](const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled();
  };
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->buddy() != nullptr && usable(*label)) captions << label->text();
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (usable(*button)) captions << button->text();
  }
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
    if (!usable(*bar)) continue;
    for (const QAction* item : bar->actions()) {
      if (item->isVisible() && item->isEnabled()) captions << item->text();
    }
  }
  return captions;
}

// The captions whose access keys work in an open menu, with or without Alt.
QStringList MenuCaptions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* item : menu.actions()) {
    if (item->isVisible() && item->isEnabled()) captions << item->text();
  }
  return captions;
}

// Hands the receiver the key of the first mark in place of the katakana letter that one of
// the captions marks, so that the toolkit does what that access key does. Returns whether it
// did so.
bool ActAsFirstMark(const QKeyEvent& typed, QWidget& receiver, const QStringList& captions) {
  std::optional<QChar> mark;
  for (const QString& caption : captions) {
    mark = AccessKeyFor(caption, typed.text());
    if (mark) break;
  }
  if (!mark) return false;
  // The toolkit's question before any shortcut: a control that says yes takes the key.
  QKeyEvent question(QEvent::ShortcutOverride, typed.key(), typed.modifiers(), typed.text());
  QApplication::sendEvent(&receiver, &question);
  if (question.isAccepted()) return false;
  QKeyEvent twin(QEvent::KeyPress, mark->toUpper().unicode(), typed.modifiers(),
                 QString(mark->toLower()));
  QApplication::sendEvent(&receiver, &twin);
  return true;
}

// Watches the key presses of the window (before the toolkit hands them to the control with
// the focus) and of its menus.
class KanaAccessFilter : public QObject {
 public:
  explicit KanaAccessFilter(QWidget& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& typed = static_cast<const QKeyEvent&>(*event);
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      return ActAsFirstMark(typed, *menu, MenuCaptions(*menu));
    }
    // An open menu has the keys; the window's own access keys go with Alt.
    if (QApplication::activePopupWidget() != nullptr) return false;
    if (!typed.modifiers().testFlag(Qt::AltModifier)) return false;
    QWidget* focus = window_.focusWidget();
    return ActAsFirstMark(typed, focus != nullptr ? *focus : window_, WindowCaptions(window_));
  }

 private:
  QWidget& window_;
};

}  // namespace

std::optional<QChar> AccessKeyFor(const QString& caption, const QString& typed) {
  const QString letter = Folded(typed);
  if (!IsKatakanaLetter(letter)) return std::nullopt;
  const std::vector<QChar> marks = Marks(caption);
  if (marks.empty() || typed == QString(marks.front())) return std::nullopt;
  for (const QChar mark : marks) {
    if (Folded(QString(mark)) == letter) return marks.front();
  }
  return std::nullopt;
}

void UseKanaAccessKeys(QWidget& window) {
  auto* filter = new KanaAccessFilter(window);
  // On the window itself, so that the key is seen before it reaches any control (and before
  // whatever watches the controls' keys for the game).
  window.winId();
  window.windowHandle()->installEventFilter(filter);
  for (QMenu* menu : window.findChildren<QMenu*>()) menu->installEventFilter(filter);
}

}  // namespace zelkomi::ui
