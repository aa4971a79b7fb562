#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameView.h"
#include "game/OpponentLevel.h"
#include "settings/SettingsRecord.h"
#include "ui/FieldWidget.h"
#include "ui/MainWindow.h"

namespace zelkomi::ui::testing {

// A real main window in an empty temporary program folder (no settings file, no media). Its
// music commands go to the real device and are noted in `events`, and it asks the real device
// how long the music has left; its close only notes "close action": the process goes on.
class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture();
  // Lets a test put files into the program folder before the window is built and opens the
  // music there.
  explicit WindowFixture(const std::function<void(const QString& folder)>& prepareFolder,
                         const game::OpponentChoice& opponent = {});
  // A window started as the command line asks for the computer.
  explicit WindowFixture(const game::OpponentChoice& opponent);
  ~WindowFixture() override;

  // The field as drawn, one image pixel a screen pixel.
  QImage GrabField();

  static QImage PictureOf(game::Picture picture, game::Facing facing = game::Facing::Down);

  int Closes() const;

  QTemporaryDir folder_;
  settings::SettingsRecord settings_ = settings::kDefaultSettings;
  std::vector<std::string> events_;
  std::unique_ptr<MainWindow> window_;
};

inline constexpr QRgb kGround = qRgb(0, 192, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kOrange = qRgb(255, 128, 0);

}  // namespace zelkomi::ui::testing
