#include "ui/Program.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "diagnostics/LeakCheck.h"
#include "diagnostics/StandardDescriptors.h"
#include "platform/files/MediaFolder.h"
#include "platform/files/ProgramFolder.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPlace.h"
#include "settings/SettingsRecord.h"
#include "settings/UserFolder.h"
#include "ui/CentreOnScreen.h"
#include "ui/CommandLine.h"
#include "ui/CompositorLoss.h"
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

// Once a run: a second save would count the run's wins twice.
void SaveSession() {
  static std::once_flag saved;
  std::call_once(saved, [] { settings::SaveSettings(session.record, session.start); });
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
  if (const auto status = AnswerCommandLine(argc, argv)) return *status;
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

  const std::optional<std::string> appFolder = files::ProgramFolder();
  session.start =
      settings::LoadSettings({appFolder.value_or(std::string()), settings::UserSettingsFolder()});
  session.record = session.start.record;
  // When the display goes away under the game (a logout ends the X server), the toolkit ends
  // the process with exit(): the settings are saved on that way out too. The usual close
  // saves and ends the process without running this.
  std::atexit(SaveSession);
  // A Wayland compositor that goes ends the process past that handler: saved before it does.
  SaveWhenTheCompositorGoes(SaveSession);
  const std::string mediaFolder = platform::MediaFolder(appFolder);
  // The music's open only reads the tune; the audio libraries, the device and the synthesiser
  // come once the window has shown itself, and a command that needs them waits for them.
  platform::DeferSound();
  MainWindow window(session.record, mediaFolder, platform::MusicDevice(), SaveSettingsAndQuit);
  closeOnSignal.CloseOnSignal(window);
  CentreOnScreen(window);
  AfterFirstPaint(window.Field(), platform::BeginDeferredSound);
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
