#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace zelkomi::ui {

// The box of the key dialog that catches one key press: a borderless box in the window's
// colour that takes the focus by Tab or by a click anywhere on it (the label passes its
// clicks on to the box), and a label covering it that shows a caption, centred. It tells its owner
// when it gets and loses the focus and which key went down in it; Tab only moves the focus on.
// No key pressed in it acts as an access key or a shortcut: each is a key to record.
class KeyCaptureBox : public QWidget {
 public:
  struct Handlers {
    std::function<void()> focusIn;
    std::function<void()> focusOut;
    std::function<void(const QKeyEvent&)> keyDown;
  };

  KeyCaptureBox(QWidget* parent, Handlers handlers);

  // The caption exactly as given. The label shows a line feed followed by a carriage return
  // as one line break: drawn as it is, the carriage return would push the second line aside.
  void SetCaption(const QString& caption);
  // The owner calls this as it goes: the box may still lose the focus while it is torn down.
  void ForgetHandlers() { handlers_ = {}; }

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Handlers handlers_;
  QLabel* label_ = nullptr;
  QString caption_;
};

}  // namespace zelkomi::ui
