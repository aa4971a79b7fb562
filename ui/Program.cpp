#include "ui/Program.h"

#include <QApplication>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "diagnostics/LeakCheck.h"
#include "diagnostics/StandardDescriptors.h"
#include "platform/MediaFolder.h"
#include "platform/Music.h"
#include "platform/SoundLibrary.h"
#include "settings/AppFolder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPlace.h"
#include "settings/SettingsRecord.h"
#include "ui/CentreOnScreen.h"
#include "ui/CommandLine.h"
#include "ui/FieldWidget.h"
#include "ui/FirstPaint.h"
#include "ui/InterfaceFont.h"
#include "ui/MainWindow.h"
#include "ui/MenuStyle.h"
#include "ui/SignalCloser.h"
#include "ui/ToolkitStart.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui {

namespace {

// The one record of the run and what the run started from (the save writes back only what the
// run itself changed, as another copy may have saved meanwhile). The exit handler has no way
// to be handed them, so they live here, from the load to the end of the process; the window
// works on the same record.
struct Session {
  settings::SettingsRecord record{};
  settings::LoadedSettings start;
};
Session session;

void SaveSession() { settings::SaveSettings(session.record, session.start); }

// The user's own folder for the game's settings, for a copy whose own folder is not writable
// (an installed one): "zelkomi" in the user's configuration folder, whatever name and
// organisation the application gives itself.
std::string UserSettingsFolder() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config.isEmpty() ? std::string() : (config + "/zelkomi/").toStdString();
}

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
  // --help and --version answer without a display.
  const CommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
  if (const auto status = AnswerCommandLine(request)) return *status;
  // Started with standard error closed, the X connection would take its number.
  diagnostics::FillClosedStandardDescriptors();
  // A display that goes away mid-write (the end of the X server at a logout) must not kill
  // the process with SIGPIPE before the settings are saved: the toolkit then ends it itself.
  std::signal(SIGPIPE, SIG_IGN);
  const auto app = StartToolkitOrExit(argc, argv);
  // Before any file is read, so a signal during a slow start still closes and saves.
  SignalCloser closeOnSignal;
  // Docks and task bars match the window to its desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZELKOMI_APP_ID));
  QApplication::setStyle(new MenuStyle);
  UseInterfaceFont();
  LoadToolkitTranslation(*app);

  const std::string appFolder = settings::AppFolder();
  session.start = settings::LoadSettings({appFolder, UserSettingsFolder()});
  session.record = session.start.record;
  // When the display goes away under the game (a logout ends the X server), the toolkit ends
  // the process with exit(): the settings are saved on that way out too. The usual close
  // saves and ends the process without running this.
  std::atexit(SaveSession);
  const std::string mediaFolder = platform::MediaFolder(appFolder);
  // The music's open only reads the tune; the audio libraries, the device and the synthesiser
  // come once the window has shown itself, and a command that needs them waits for them.
  platform::DeferSound();
  MainWindow window(session.record, mediaFolder, platform::MusicDevice(), SaveSettingsAndQuit,
                    request.opponent);
  closeOnSignal.CloseOnSignal(window);
  CentreOnScreen(window);
  AfterFirstPaint(window.Field(), platform::BeginDeferredSound);
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
