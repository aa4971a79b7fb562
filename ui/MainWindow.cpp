#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <random>
#include <utility>

#include "assets/pictures/Pictures.h"
#include "game/OpponentTexts.h"
#include "game/Texts.h"
#include "platform/desktop/WindowManager.h"
#include "platform/music/BlastSound.h"
#include "platform/music/Music.h"
#include "platform/units/Twips.h"
#include "ui/CentreOnScreen.h"
#include "ui/ExclamationBox.h"
#include "ui/FieldGeometry.h"
#include "ui/FieldWidget.h"
#include "ui/KanaAccessKeys.h"
#include "ui/KeyRoute.h"
#include "ui/MessageOverlay.h"
#include "ui/ObjectNames.h"
#include "ui/ModalComesBack.h"
#include "ui/OpponentMenu.h"
#include "ui/PlayerInput.h"
#include "ui/PlayerPictures.h"
#include "ui/SettingsDialog.h"
#include "ui/Utf8.h"

namespace zelkomi::ui {

namespace {

constexpr int kCountdownMs = 1000;
constexpr int kBlastEndMs = 1200;
constexpr int kBlinkMs = 200;

// The players' pictures, decoded once: a move shows one at every key press.
const QPixmap& PlayerImage(game::Player player, game::Facing facing) {
  static const auto images = [] {
    game::PerPlayer<std::array<QPixmap, std::size(game::kFacings)>> decoded;
    for (const game::Player each : game::kPlayers) {
      for (const game::Facing way : game::kFacings) {
        decoded[each][static_cast<std::size_t>(way)] = QPixmap(PlayerPicture(each, way));
      }
    }
    return decoded;
  }();
  return images[player][static_cast<std::size_t>(facing)];
}

QTimer* MakeTimer(QObject* owner, const char* name, int intervalMs) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(intervalMs);
  // The countdown shows whole seconds: no coarse slack of up to 5 % a tick.
  timer->setTimerType(Qt::PreciseTimer);
  return timer;
}

}  // namespace

MainWindow::MainWindow(settings::SettingsRecord& settings, std::string mediaFolder,
                       platform::MusicCommands music, CloseAction onClose,
                       const game::OpponentChoice& opponent)
    : settings_(settings),
      mediaFolder_(std::move(mediaFolder)),
      music_(std::move(music)),
      onClose_(std::move(onClose)) {
  // A fixed frame with a close box and a minimise button, but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  gameTitle_ = std::string(game::kWindowTitle);
  setWindowTitle(FromUtf8(game::kWindowTitle));

  // Made ready while the window is built.
  if (platform::FramesAreAskedOfTheWindowManager()) {
    frame_ = std::make_unique<platform::FrameExtentsQuestion>();
  }
  field_ = new FieldWidget(this);
  setCentralWidget(field_);
  BuildMenu();
  opponentMenu_ = new OpponentMenu(
      *menuBar(), opponent, [this](const game::OpponentChoice& choice) { SeatOpponent(choice); });
  // The field below the menu bar is exactly 416 x 288 px, whatever the menu bar needs.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  // Asked once the window's size is fixed (a frame around a window that cannot be resized has
  // no grip), the window manager answers while the rest of the window is built.
  if (frame_ != nullptr) {
    winId();
    frame_->Ask(*windowHandle());
  }
  const QPixmap charge(assets::kChargePicture);
  setWindowIcon(QIcon(charge));

  // The players get their pictures from the game as it puts them on their start cells.
  field_->SetImage(game::Picture::Charge, charge);
  overlay_ = new MessageOverlay(*field_, this);
  BuildTimers();

  playfield_ = std::make_unique<game::Playfield>(tee_);
  control_ = std::make_unique<game::GameControl>(tee_, settings_, *playfield_);
  input_ = std::make_unique<PlayerInput>(
      *control_, settings_.keys,
      PadCommands{
          .startCommand = [this] { startAction_->trigger(); },
          .answerResultBox = [this] { return AnswerResultBox(); },
          .windowHasTheKeys =
              [this] { return isActiveWindow() && QApplication::activePopupWidget() == nullptr; },
          .route = [this] { return keyRoute_; }});

  music_.Open(mediaFolder_ + std::string(platform::kMusicFileName), platform::kMusicAlias);
  platform::PrepareBlastSound(mediaFolder_ + std::string(platform::kBlastFileName));
  control_->OnLoad();

  // Each run plays other games against the computer.
  seed_ = std::random_device{}();
  sinceStart_.start();
  think_ = new QTimer(this);
  think_->setObjectName(QStringLiteral("ComputerThinks"));
  think_->setInterval(static_cast<int>(game::kOpponentThinkPeriod.count()));
  think_->setTimerType(Qt::PreciseTimer);
  connect(think_, &QTimer::timeout, this, [this] {
    if (computer_) computer_->Look(game::InputTime(sinceStart_.elapsed()));
    ArmThinking();
  });
  SeatOpponent(opponent);

  qApp->installEventFilter(this);
  UseKanaAccessKeys(*this);
}

void MainWindow::PlaceInTheMiddle() {
  if (frame_ != nullptr) {
    CentreOnScreen(*this, *frame_);
    frame_.reset();  // its answer was for the first showing
  } else {
    CentreOnScreen(*this);
  }
}

MainWindow::~MainWindow() {
  // No event may reach the game's input while the window is taken apart, nor the closing of a
  // result box that is still open.
  qApp->removeEventFilter(this);
  delete resultBox_;
}

void MainWindow::BuildMenu() {
  QMenu* game = menuBar()->addMenu(FromUtf8(game::kMenuGame));
  startAction_ = game->addAction(FromUtf8(game::kCaptionStart));
  startAction_->setShortcut(QKeySequence(Qt::Key_F2));
  startAction_->setShortcutContext(Qt::WindowShortcut);
  // F2 held starts or pauses once: its repeats are blocked in eventFilter(), too.
  startAction_->setAutoRepeat(false);
  connect(startAction_, &QAction::triggered, this, [this] {
    if (keyRoute_ != nullptr && keyRoute_->StartCommand()) return;
    input_->StartCommand();
    ArmThinking();
  });
  settingsAction_ = game->addAction(FromUtf8(game::kMenuSettings));
  // The dialog is modal and built afresh from the settings each time; the window's timers
  // run on beneath it.
  connect(settingsAction_, &QAction::triggered, this, [this] {
    SettingsDialog dialog(settings_, this);
    dialog.exec();
  });
  game->addSeparator();
  exitAction_ = game->addAction(FromUtf8(game::kMenuExit));
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  menuBar()->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::BuildTimers() {
  countdown_ = MakeTimer(this, kCountdownTimerName, kCountdownMs);
  blastEnd_ = MakeTimer(this, kBlastEndTimerName, kBlastEndMs);
  blink_ = MakeTimer(this, kBlinkTimerName, kBlinkMs);
  // Set for the moment the tune has played out, rather than asking for its status again and
  // again: the main thread wakes once a tune.
  musicWatch_ = MakeTimer(this, kMusicWatchName, 0);
  musicWatch_->setSingleShot(true);
  connect(countdown_, &QTimer::timeout, this, [this] { control_->OnCountdownTick(); });
  connect(blastEnd_, &QTimer::timeout, this, [this] { control_->OnBlastEndTick(); });
  connect(blink_, &QTimer::timeout, this, [this] { control_->OnBlinkTick(); });
  connect(musicWatch_, &QTimer::timeout, this, [this] {
    control_->OnMusicWatchTick();
    // A watch the game did not set again meanwhile.
    if (musicWatchOn_ && !musicWatch_->isActive()) {
      WatchMusic(platform::MusicCommands::WatchMoment::Fired);
    }
  });
}

QTimer& MainWindow::TimerOf(game::Timer timer) const {
  switch (timer) {
    case game::Timer::Countdown: return *countdown_;
    case game::Timer::BlastEnd: return *blastEnd_;
    case game::Timer::MusicWatch: return *musicWatch_;
    case game::Timer::Blink: return *blink_;
  }
  return *countdown_;
}

void MainWindow::MovePicture(game::Picture picture, game::Cell cell) {
  field_->MovePicture(picture, QPointF(platform::TwipsToPixels(CellToTwips(cell.x)),
                                       platform::TwipsToPixels(CellToTwips(cell.y))));
}

void MainWindow::SetFacing(game::Player player, game::Facing facing) {
  field_->SetImage(PictureOf(player), PlayerImage(player, facing));
}

void MainWindow::SetPlayerVisible(game::Player player, bool visible) {
  field_->SetPictureVisible(PictureOf(player), visible);
}

void MainWindow::ShowBlastBars(game::Cell charge) { field_->ShowBars(BarsAround(charge)); }

void MainWindow::HideBlastBars() { field_->HideBars(); }

void MainWindow::PlayBlastSound() {
  platform::PlayBlastSound(mediaFolder_ + std::string(platform::kBlastFileName));
}

void MainWindow::SetTitle(const std::string& title) {
  gameTitle_ = title;
  ShowTitle();
}

void MainWindow::ShowTitle() {
  setWindowTitle(FromUtf8(gameTitle_ + game::MatchCaption(opponentMenu_->Choice())));
}

void MainWindow::SeatOpponent(const game::OpponentChoice& choice) {
  // The old seat goes back to the keyboard and the pad before the new one is given away.
  computer_.reset();
  if (choice.computer) {
    computer_ = std::make_unique<game::ComputerSeat>(*control_, settings_, *choice.computer,
                                                     choice.level, ++seed_);
  }
  ShowTitle();
  ArmThinking();
}

void MainWindow::ArmThinking() {
  const bool wanted = computer_ && control_->Playing();
  if (wanted && !think_->isActive()) think_->start();
  if (!wanted && think_->isActive()) think_->stop();
}

void MainWindow::SetStartCaption(const std::string& caption) {
  startAction_->setText(QString::fromStdString(caption));
}

void MainWindow::SetSettingsEnabled(bool enabled) {
  settingsAction_->setEnabled(enabled);
  // Who plays whom changes only while no game runs or a game is paused, as the settings do.
  opponentMenu_->SetEnabled(enabled);
}

void MainWindow::ShowMessage(const std::string& text, std::int16_t seconds) {
  overlay_->Show(QString::fromStdString(text), seconds);
}

void MainWindow::ShowResultBox(const std::string& text, const std::string& title) {
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title),
                              QString::fromStdString(text), QMessageBox::Ok, this);
  KeepWideEnoughForItsTitle(*box);
  ComeBackWhenMinimised(*box);
  // Modal as a box run on its own would be, but the window's event loop goes on: the game
  // hears of the closing and carries on from there.
  box->setWindowModality(Qt::ApplicationModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QDialog::finished, this, [this] { control_->OnResultBoxClosed(); });
  resultBox_ = box;
  box->show();
}

bool MainWindow::AnswerResultBox() {
  if (resultBox_ == nullptr) return false;
  resultBox_->button(QMessageBox::Ok)->click();
  return true;
}

void MainWindow::SetTimerEnabled(game::Timer timer, bool enabled) {
  if (timer == game::Timer::MusicWatch) musicWatchOn_ = enabled;
  QTimer& target = TimerOf(timer);
  if (!enabled) {
    target.stop();
  } else if (timer == game::Timer::MusicWatch) {
    // A running watch keeps its time.
    if (!target.isActive()) WatchMusic(platform::MusicCommands::WatchMoment::Set);
  } else if (!target.isActive()) {
    target.start();  // a running timer keeps its count
  }
}

void MainWindow::MusicPlayFromStart() {
  music_.PlayFromStart(platform::kMusicAlias);
  // The piece's time counts afresh.
  if (musicWatchOn_) WatchMusic(platform::MusicCommands::WatchMoment::Set);
}

void MainWindow::WatchMusic(platform::MusicCommands::WatchMoment moment) {
  const auto next = music_.NextWatch(platform::kMusicAlias, moment);
  if (next) {
    musicWatch_->start(static_cast<int>(next->count()));
  } else {
    musicWatch_->stop();
  }
}

void MainWindow::MusicStop() { music_.Stop(platform::kMusicAlias); }

bool MainWindow::MusicIsStopped() { return music_.IsStopped(platform::kMusicAlias); }

void MainWindow::closeEvent(QCloseEvent* event) {
  music_.Stop(platform::kMusicAlias);
  music_.Close(platform::kMusicAlias);
  if (onClose_) onClose_();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      input_->AskDesktopRepeat();
    } else {
      input_->LetGoOfEverything();
      if (keyRoute_ != nullptr) keyRoute_->LetGoOfEverything();
    }
  }
  QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
  if (widget == nullptr) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (widget->window() != this) break;
      if (keyRoute_ != nullptr && keyRoute_->KeyPressed(*static_cast<QKeyEvent*>(event))) {
        return true;
      }
      input_->KeyPressed(*static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::ShortcutOverride:
      // A held key runs no shortcut again, however the desktop sends its repeats; the press
      // then comes as a key press that the game drops as a repeat.
      if (widget->window() == this && input_->IsDesktopRepeat(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyRelease:
      // Also over a menu or a box that took the keys meanwhile: the key is up all the same.
      if (keyRoute_ != nullptr) keyRoute_->KeyReleased(*static_cast<QKeyEvent*>(event));
      input_->KeyReleased(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::Show:
      // A menu, a dialog or a box comes up and takes the keys from the field.
      if (widget->isWindow() && widget != this) {
        input_->LetGoOfEverything();
        if (keyRoute_ != nullptr) keyRoute_->LetGoOfEverything();
      }
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelkomi::ui
