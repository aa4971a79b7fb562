#pragma once

#include <QDialog>
#include <QString>

#include "settings/SettingsRecord.h"

class QComboBox;
class QKeyEvent;
class QPushButton;

namespace zelkomi::ui {

class KeyCaptureBox;

// The key customisation dialog "ｷｰｶｽﾀﾏｲｽﾞ": choose one of the eight movement actions in the
// list, bring the focus to the box below it and press a key; its Windows key code goes
// into the settings' key table at once. Only the Close button closes it (also Enter or Space
// while it has the focus): in the box Enter and Escape are keys like any other. Build one each
// time it opens and run it with exec().
class KeyDialog : public QDialog {
 public:
  KeyDialog(settings::SettingsRecord& settings, QWidget* parent = nullptr);
  ~KeyDialog() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString CodeText() const;
  void OnKeyDown(const QKeyEvent& event);

  settings::SettingsRecord& settings_;
  QComboBox* actions_ = nullptr;
  QPushButton* close_ = nullptr;
  KeyCaptureBox* box_ = nullptr;
};

}  // namespace zelkomi::ui
