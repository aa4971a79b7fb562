#include "ui/Program.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "diagnostics/StandardDescriptors.h"
#include "platform/Music.h"
#include "platform/SoundLibrary.h"
#include "settings/AppFolder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "ui/CentreOnScreen.h"
#include "ui/FieldWidget.h"
#include "ui/FirstPaint.h"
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
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int RunGame(int& argc, char** argv) {
  // Started with standard error closed, the X connection would take its number.
  diagnostics::FillClosedStandardDescriptors();
  // A display that goes away mid-write (the end of the X server at a logout) must not kill
  // the process with SIGPIPE before the settings are saved: the toolkit then ends it itself.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  // Before any file is read, so a signal during a slow start still closes and saves.
  SignalCloser closeOnSignal;
  QApplication::setStyle(new MenuStyle);
  LoadToolkitTranslation(app);

  session.appFolder = settings::AppFolder();
  settings::LoadSettings(session.record, session.appFolder);
  // When the display goes away under the game (a logout ends the X server), the toolkit ends
  // the process with exit(): the settings are saved on that way out too. The usual close
  // saves and ends the process without running this.
  std::atexit(SaveSession);
  // The music's open only reads the tune; the audio libraries, the device and the synthesiser
  // come once the window has shown itself, and a command that needs them waits for them.
  platform::DeferSound();
  MainWindow window(session.record, session.appFolder, platform::MusicDevice(),
                    SaveSettingsAndQuit);
  closeOnSignal.CloseOnSignal(window);
  CentreOnScreen(window);
  AfterFirstPaint(window.Field(), platform::BeginDeferredSound);
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
