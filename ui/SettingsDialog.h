#pragma once

#include <QDialog>

#include "settings/SettingsRecord.h"

class QLabel;
class QScrollBar;

namespace zelkomi::ui {

// The settings dialog "設定": three bars for the blast interval, the stock and the time
// limit, the win counts under the players' faces, and the buttons OK, Cancel, Clear and key
// customisation. Build one from the settings each time it opens and run it with exec().
// The bars are a working copy that only OK stores; Clear and the key dialog change the
// settings at once, and Cancel (or Escape, or a close by the window manager) keeps that.
class FoskSet : public QDialog {
 public:
  FoskSet(settings::SettingsRecord& settings, QWidget* parent = nullptr);

 private:
  void BuildControls();
  void Load();
  void OnTimingChanged();
  void OnStockChanged();
  void OnTimeChanged();
  void UpdateTimeMinimum();
  void ShowBarsAndWins();
  void OnOk();
  void OnClear();
  void OnCustomize();

  settings::SettingsRecord& settings_;
  QLabel* timingLabel_ = nullptr;
  QScrollBar* timing_ = nullptr;
  QLabel* stockLabel_ = nullptr;
  QScrollBar* stock_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QScrollBar* time_ = nullptr;
  QLabel* whiteWins_ = nullptr;
  QLabel* blackWins_ = nullptr;
};

}  // namespace zelkomi::ui
