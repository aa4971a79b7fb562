#include "ui/Program.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "diagnostics/LeakCheck.h"
#include "diagnostics/Problem.h"
#include "diagnostics/StandardDescriptors.h"
#include "platform/files/MediaFolder.h"
#include "platform/files/ProgramFolder.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "platform/net/ReplayFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPlace.h"
#include "settings/SettingsRecord.h"
#include "settings/UserFolder.h"
#include "ui/CommandLine.h"
#include "ui/CompositorLoss.h"
#include "ui/FieldWidget.h"
#include "ui/FirstPaint.h"
#include "ui/InterfaceFont.h"
#include "ui/MainWindow.h"
#include "ui/GameStream.h"
#include "ui/MenuStyle.h"
#include "ui/NetworkMenu.h"
#include "ui/NetworkPlay.h"
#include "ui/ReplayPlayer.h"
#include "ui/PlayerInput.h"
#include "ui/SignalCloser.h"
#include "ui/ToolkitStart.h"
#include "ui/ToolkitTranslation.h"

namespace zelkomi::ui {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kSoundAfterTheFirstPaint = 1s;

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
  std::fflush(nullptr);
  diagnostics::CheckForLeaksBeforeQuickExit();
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace

int RunGame(int& argc, char** argv) {
  // --help and --version answer without a display, and so does a replay that cannot be played.
  const CommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
  if (const auto status = AnswerCommandLine(request)) return *status;
  net::LoadedReplay replay;
  if (!request.replayPath.empty()) {
    replay = net::ReadReplay(request.replayPath);
    if (!replay.problem.empty()) {
      diagnostics::ReportProblem(replay.problem);
      return 2;
    }
  }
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
  // come a moment after the window has shown itself, and a command that needs them sooner
  // waits for them.
  platform::DeferSound();
  // A close says goodbye to the other copy of a network game before the process ends.
  NetworkPlay* network = nullptr;
  MainWindow window(session.record, mediaFolder, platform::MusicDevice(), [&network] {
    if (network != nullptr) network->Stop();
    SaveSettingsAndQuit();
  }, request.opponent);
  closeOnSignal.CloseOnSignal(window);

  // The game's stream: to the other copy of a network game, and into a recording.
  GameStream stream(session.record);
  if (!request.recordPath.empty()) {
    std::string problem;
    auto recorder = net::ReplayWriter::Create(request.recordPath, problem);
    if (!recorder) {
      diagnostics::ReportProblem(problem);
      return 1;
    }
    stream.SetRecorder(std::move(recorder));
    window.Tee().SetListener(&stream.View());
  }
  NetworkPlay networkPlay(window, session.record, stream);
  network = &networkPlay;
  std::unique_ptr<ReplayPlayer> replayPlayer;
  if (!request.replayPath.empty()) {
    replayPlayer = std::make_unique<ReplayPlayer>(window, std::move(replay.entries));
  } else {
    AddNetworkItems(window.Opponents(), networkPlay);
  }
  std::string problem;
  if (request.hostPort && !networkPlay.Host(*request.hostPort, problem)) {
    diagnostics::ReportProblem(problem);
    return 1;
  }
  if (request.join && !networkPlay.Join(*request.join, problem)) {
    diagnostics::ReportProblem(problem);
    return 1;
  }
  window.PlaceInTheMiddle();
  // The sound and the pads a second after the field is on screen. SDL, the mixer, the
  // synthesiser and their libraries are not needed for the first picture, and their load (some
  // 50 ms of processor time) is best kept out of the start, when a desktop starting its
  // programs is busiest; a player takes longer than that to press F2, and a command that needs
  // the sound sooner starts it itself. SDL's subsystems must not come up on two threads at once
  // (each start makes SDL's own locks where none is yet, and two at a time lose one), so the
  // pads come up once the sound's start is through.
  // A copy started for network play may be told to start a game by the other at any moment:
  // its sound comes at once.
  const auto soundAfterTheFirstPaint =
      request.hostPort || request.join ? 0ms : kSoundAfterTheFirstPaint;
  AfterFirstPaint(window.Field(), [&window, soundAfterTheFirstPaint] {
    platform::WhenSoundStarts([&window](const platform::StartedSound&) {
      QMetaObject::invokeMethod(&window, [&window] { window.Input().StartPads(); },
                                Qt::QueuedConnection);
    });
    QTimer::singleShot(soundAfterTheFirstPaint, &window, [] { platform::BeginDeferredSound(); });
  });
  window.show();
  return QApplication::exec();
}

}  // namespace zelkomi::ui
