#include "ui/Program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/MciCommand.h"
#include "platform/Music.h"
#include "settings/AppFolder.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/CentreOnScreen.h"
#include "ui/MainWindow.h"
#include "ui/MenuStyle.h"
#include "ui/SignalCloser.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui {

namespace {

// The last thing the process does: nothing may run after the save, not even the loop of a
// message box that is still open, so the process ends right here.
[[noreturn]] void SaveSettingsAndQuit() {
  settings::SaveSettings(settings::Settings, settings::AppFolder);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int RunGame(int& argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(new MenuStyle);
  LoadToolkitTranslation(app);

  settings::SetAppFolder();
  settings::LoadSettings(settings::Settings, settings::AppFolder);
  // When the display goes away under the game (a logout ends the X server), the toolkit ends
  // the process with exit(): the settings are saved on that way out too. The usual close
  // saves and ends the process without running this.
  std::atexit([] { settings::SaveSettings(settings::Settings, settings::AppFolder); });
  MainWindow window(settings::Settings, settings::AppFolder,
                    platform::MusicCommands(platform::MciSendString), SaveSettingsAndQuit);
  CentreOnScreen(window);
  const SignalCloser closeOnSignal(window);
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
