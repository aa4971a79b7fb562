#pragma once

#include <QDialog>
#include <array>

#include "game/Player.h"
#include "settings/SettingsRecord.h"

class QLabel;
class QScrollBar;

namespace zelkomi::ui {

// The settings dialog "設定": three bars for the blast interval, the stock and the time
// limit, the win counts under the players' faces, and the buttons OK, Cancel, Clear and key
// customisation. Build one from the settings each time it opens and run it with exec().
// The bars are a working copy that only OK stores; Clear and the key dialog change the
// settings at once, and Cancel (or Escape, or a close by the window manager) keeps that.
class SettingsDialog : public QDialog {
 public:
  SettingsDialog(settings::SettingsRecord& settings, QWidget* parent = nullptr);

  // The bars, in the order of the dialog from the top.
  enum class Bar { Timing, Stock, Time };

 private:
  void BuildControls();
  void Load();
  void OnBarChanged(Bar bar);
  void UpdateTimeMinimum();
  void ShowBarsAndWins();
  void OnOk();
  void OnClear();
  void OnCustomize();

  QScrollBar& BarOf(Bar bar) const;

  settings::SettingsRecord& settings_;
  std::array<QLabel*, 3> labels_{};
  std::array<QScrollBar*, 3> bars_{};
  game::PerPlayer<QLabel*> wins_{};
};

}  // namespace zelkomi::ui
