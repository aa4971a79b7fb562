#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "game/ComputerSeat.h"
#include "game/GameControl.h"
#include "game/GameView.h"
#include "game/OpponentLevel.h"
#include "game/ViewTee.h"
#include "platform/music/Music.h"
#include "settings/SettingsRecord.h"

class QAction;
class QMessageBox;
class QTimer;

namespace zelkomi::platform {
class FrameExtentsQuestion;
}

namespace zelkomi::ui {

class FieldWidget;
class KeyRoute;
class MessageOverlay;
class OpponentMenu;
class PlayerInput;

// What a close does once the music is stopped and closed: the program saves the settings and
// ends the process there and then; a test only notes that it ran.
using CloseAction = std::function<void()>;

// The main window: the field, the game menu and the window's timers. It only shows what the
// game asks and passes the player's input on; every rule lives in GameControl.
class MainWindow : public QMainWindow, public game::GameView {
 public:
  // Builds the window sized, green and with the pieces on their start cells, and opens the
  // music of the media folder (UTF-8, ending in '/') through the given device; the caller has
  // loaded the settings and centres and shows the window.
  // Two players at the keyboard play, unless the command line asked for the computer.
  MainWindow(settings::SettingsRecord& settings, std::string mediaFolder,
             platform::MusicCommands music, CloseAction onClose,
             const game::OpponentChoice& opponent = {});
  ~MainWindow() override;

  void MovePicture(game::Picture picture, game::Cell cell) override;
  void SetFacing(game::Player player, game::Facing facing) override;
  void SetPlayerVisible(game::Player player, bool visible) override;
  void ShowBlastBars(game::Cell charge) override;
  void HideBlastBars() override;
  void PlayBlastSound() override;
  void SetTitle(const std::string& title) override;
  void SetStartCaption(const std::string& caption) override;
  void SetSettingsEnabled(bool enabled) override;
  void ShowMessage(const std::string& text, std::int16_t seconds) override;
  void ShowResultBox(const std::string& text, const std::string& title) override;
  void SetTimerEnabled(game::Timer timer, bool enabled) override;
  void MusicPlayFromStart() override;
  void MusicStop() override;
  bool MusicIsStopped() override;

  // The game's flow: the seats of its players, the one entry of their moves, and the handlers
  // behind the timers.
  game::GameControl& Control() { return *control_; }
  // The moves on their way to the game: the keys, the pads, and any other source that holds.
  PlayerInput& Input() { return *input_; }

  // The game's view: the window in front, and a listener that hears every call (the other
  // copy of a network game, a recording).
  game::ViewTee& Tee() { return tee_; }
  // Key-downs, pad presses and Start go this way first while it is set (network play, a
  // replay); nullptr: none.
  void SetKeyRoute(KeyRoute* route) { keyRoute_ = route; }

  // Before the window is first shown: its frame, as the window manager is to make it, goes to
  // the middle of the screen.
  void PlaceInTheMiddle();

  FieldWidget& Field() const { return *field_; }
  QAction& StartAction() const { return *startAction_; }
  QAction& SettingsAction() const { return *settingsAction_; }
  QAction& ExitAction() const { return *exitAction_; }
  // Who plays whom; other ways to play add their items to it.
  OpponentMenu& Opponents() const { return *opponentMenu_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A window that is no longer active holds no key.
  void changeEvent(QEvent* event) override;
  // Every key-down on the window, whichever part of it has the focus, goes to the game, and
  // every key-up of the program's windows.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildTimers();
  QTimer& TimerOf(game::Timer timer) const;
  bool AnswerResultBox();
  // Sets the music watch as the music commands say, or lets it rest.
  void WatchMusic(platform::MusicCommands::WatchMoment moment);
  // The computer takes the seat the choice gives it, or leaves both to the keyboard.
  void SeatOpponent(const game::OpponentChoice& choice);
  // The computer looks at the field only while a game runs.
  void ArmThinking();
  void ShowTitle();

  settings::SettingsRecord& settings_;
  std::string mediaFolder_;
  platform::MusicCommands music_;
  CloseAction onClose_;
  FieldWidget* field_ = nullptr;
  MessageOverlay* overlay_ = nullptr;
  QAction* startAction_ = nullptr;
  QAction* settingsAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QTimer* countdown_ = nullptr;
  QTimer* blastEnd_ = nullptr;
  QTimer* blink_ = nullptr;
  QTimer* musicWatch_ = nullptr;
  bool musicWatchOn_ = false;  // as the game asked: only while a game runs
  game::ViewTee tee_{*this};
  KeyRoute* keyRoute_ = nullptr;
  std::unique_ptr<game::Playfield> playfield_;
  std::unique_ptr<game::GameControl> control_;
  std::unique_ptr<PlayerInput> input_;
  // Asked of the window manager as the window is built, read as it is placed.
  std::unique_ptr<platform::FrameExtentsQuestion> frame_;
  OpponentMenu* opponentMenu_ = nullptr;
  std::unique_ptr<game::ComputerSeat> computer_;
  QTimer* think_ = nullptr;
  QElapsedTimer sinceStart_;
  std::uint64_t seed_ = 0;
  std::string gameTitle_;            // as the game last set it
  QPointer<QMessageBox> resultBox_;  // while one is open
};

}  // namespace zelkomi::ui
