#include "ui/Program.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "diagnostics/LeakCheck.h"
#include "platform/Music.h"
#include "settings/AppFolder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "ui/CentreOnScreen.h"
#include "ui/MainWindow.h"
#include "ui/MenuStyle.h"
#include "ui/SignalCloser.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui {

namespace {

// The one record of the run and the folder whose file it comes from and goes back to. The exit
// handler has no way to be handed them, so they live here, from the load to the end of the
// process; the window works on the same record.
struct Session {
  settings::SettingsRecord record{};
  std::string appFolder;
};
Session session;

void SaveSession() { settings::SaveSettings(session.record, session.appFolder); }

// The last thing the process does: nothing may run after the save, not even the loop of a
// message box that is still open, so the process ends right here.
[[noreturn]] void SaveSettingsAndQuit() {
  SaveSession();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  diagnostics::CheckForLeaksBeforeQuickExit();
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int RunGame(int& argc, char** argv) {
  // A display that goes away mid-write (the end of the X server at a logout) must not kill
  // the process with SIGPIPE before the settings are saved: the toolkit then ends it itself.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setStyle(new MenuStyle);
  LoadToolkitTranslation(app);

  session.appFolder = settings::AppFolder();
  settings::LoadSettings(session.record, session.appFolder);
  // When the display goes away under the game (a logout ends the X server), the toolkit ends
  // the process with exit(): the settings are saved on that way out too. The usual close
  // saves and ends the process without running this.
  std::atexit(SaveSession);
  MainWindow window(session.record, session.appFolder, platform::MusicDevice(),
                    SaveSettingsAndQuit);
  CentreOnScreen(window);
  const SignalCloser closeOnSignal(window);
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
