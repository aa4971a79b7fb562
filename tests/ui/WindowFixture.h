#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "game/GameView.h"
#include "settings/SettingsRecord.h"
#include "ui/FieldWidget.h"
#include "ui/MainWindow.h"

namespace zelkomi::ui::testing {

// A real main window in an empty temporary program folder (no settings file, no media). Its
// close only counts: the process goes on.
class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture();
  ~WindowFixture() override;

  // The field as drawn, one image pixel a screen pixel.
  QImage GrabField();

  static QImage PictureOf(game::Picture picture, game::Facing facing = game::Facing::Down);

  QTemporaryDir folder_;
  settings::SettingsRecord settings_ = settings::kDefaultSettings;
  int closes_ = 0;
  std::unique_ptr<Fosk> window_;
};

inline constexpr QRgb kGround = qRgb(0, 192, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kOrange = qRgb(255, 128, 0);

}  // namespace zelkomi::ui::testing
