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
#include <QTimer>
#include <utility>

#include "assets/pictures/Pictures.h"
#include "game/Texts.h"
#include "platform/BlastSound.h"
#include "platform/Music.h"
#include "platform/Twips.h"
#include "platform/VirtualKey.h"
#include "ui/FieldWidget.h"
#include "ui/MessageOverlay.h"
#include "ui/SettingsDialog.h"
#include "ui/TracingView.h"

namespace zelkomi::ui {

namespace {

constexpr int kTimer1Ms = 1000;
constexpr int kTimerFoskMs = 1200;
constexpr int kTimerBlinkMs = 200;
// The tune is checked twenty times a second while a game runs, so a restart leaves no gap
// a player hears.
constexpr int kMusicWatchMs = 50;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPixmap PlayerImage(game::Player player, game::Facing facing) {
  return QPixmap(QString::fromLatin1(
      assets::PlayerPicture(player == game::Player::Black, static_cast<int>(facing))));
}

game::Picture PictureOf(game::Player player) {
  return player == game::Player::White ? game::Picture::White : game::Picture::Black;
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

Fosk::Fosk(settings::SettingsRecord& settings, std::string appFolder, CloseAction onClose)
    : settings_(settings), appFolder_(std::move(appFolder)), onClose_(std::move(onClose)) {
  // A fixed frame with a close box and a minimise button, but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(FromUtf8(game::kWindowTitle));

  field_ = new FieldWidget(this);
  setCentralWidget(field_);
  BuildMenu();
  // The field below the menu bar is exactly 416 x 288 px, whatever the menu bar needs.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  setWindowIcon(QIcon(QPixmap(QString::fromLatin1(assets::kChargePicture))));

  // The players get their pictures from the game as it puts them on their start cells.
  field_->SetImage(game::Picture::Charge, QPixmap(QString::fromLatin1(assets::kChargePicture)));
  overlay_ = new MessageOverlay(*field_, this);
  BuildTimers();

  trace_ = TracingView::FromEnvironment(*this);
  control_ = std::make_unique<game::GameControl>(
      trace_ ? static_cast<game::GameView&>(*trace_) : *this, settings_);

  platform::MusicOpen(appFolder_ + std::string(platform::kMusicFileName), platform::kMusicAlias);
  control_->OnLoad();

  qApp->installEventFilter(this);
}

Fosk::~Fosk() = default;

void Fosk::BuildMenu() {
  QMenu* game = menuBar()->addMenu(FromUtf8(game::kMenuGame));
  startAction_ = game->addAction(FromUtf8(game::kCaptionStart));
  startAction_->setShortcut(QKeySequence(Qt::Key_F2));
  startAction_->setShortcutContext(Qt::WindowShortcut);
  connect(startAction_, &QAction::triggered, this, [this] { control_->OnStartCommand(); });
  settingsAction_ = game->addAction(FromUtf8(game::kMenuSettings));
  // The dialog is modal and built afresh from the settings each time; the window's timers
  // run on beneath it.
  connect(settingsAction_, &QAction::triggered, this, [this] {
    FoskSet dialog(settings_, this);
    dialog.exec();
  });
  game->addSeparator();
  exitAction_ = game->addAction(FromUtf8(game::kMenuExit));
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  menuBar()->setFocusPolicy(Qt::NoFocus);
}

void Fosk::BuildTimers() {
  timer1_ = MakeTimer(this, "Timer1", kTimer1Ms);
  timerFosk_ = MakeTimer(this, "TimerFosk", kTimerFoskMs);
  timerBlink_ = MakeTimer(this, "TimerBlink", kTimerBlinkMs);
  musicWatch_ = MakeTimer(this, "MusicWatch", kMusicWatchMs);
  connect(timer1_, &QTimer::timeout, this, [this] { control_->OnTimer1Tick(); });
  connect(timerFosk_, &QTimer::timeout, this, [this] { control_->OnTimerFoskTick(); });
  connect(timerBlink_, &QTimer::timeout, this, [this] { control_->OnTimerBlinkTick(); });
  connect(musicWatch_, &QTimer::timeout, this, [this] { control_->OnMusicWatchTick(); });
  timerBlink_->start();
}

QTimer& Fosk::TimerOf(game::Timer timer) const {
  switch (timer) {
    case game::Timer::Timer1: return *timer1_;
    case game::Timer::TimerFosk: return *timerFosk_;
    case game::Timer::MusicWatch: return *musicWatch_;
  }
  return *timer1_;
}

void Fosk::MovePicture(game::Picture picture, int leftTwips, int topTwips) {
  field_->MovePicture(picture, QPointF(platform::TwipsToPixels(leftTwips),
                                       platform::TwipsToPixels(topTwips)));
}

void Fosk::SetFacing(game::Player player, game::Facing facing) {
  field_->SetImage(PictureOf(player), PlayerImage(player, facing));
}

bool Fosk::IsPlayerVisible(game::Player player) const {
  return field_->IsPictureVisible(PictureOf(player));
}

void Fosk::SetPlayerVisible(game::Player player, bool visible) {
  field_->SetPictureVisible(PictureOf(player), visible);
}

void Fosk::ShowBlastBars(const game::BlastBars& bars) { field_->ShowBars(bars); }

void Fosk::HideBlastBars() { field_->HideBars(); }

void Fosk::PlayBlastSound() {
  platform::PlayBlastSound(appFolder_ + std::string(platform::kBlastFileName));
}

void Fosk::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void Fosk::SetStartCaption(const std::string& caption) {
  startAction_->setText(QString::fromStdString(caption));
}

void Fosk::SetSettingsEnabled(bool enabled) { settingsAction_->setEnabled(enabled); }

void Fosk::ShowMessage(const std::string& text, std::int16_t seconds) {
  overlay_->Show(QString::fromStdString(text), seconds);
}

void Fosk::OnTimerMsgTick() { overlay_->OnTimerMsgTick(); }

void Fosk::ShowExclamationBox(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                  QString::fromStdString(text), QMessageBox::Ok, this);
  box.exec();
}

void Fosk::SetTimerEnabled(game::Timer timer, bool enabled) {
  QTimer& target = TimerOf(timer);
  if (!enabled) {
    target.stop();
  } else if (!target.isActive()) {
    target.start();  // a running timer keeps its count
  }
}

void Fosk::MusicPlayFromStart() { platform::MusicPlayFromStart(platform::kMusicAlias); }

void Fosk::MusicStop() { platform::MusicStop(platform::kMusicAlias); }

bool Fosk::MusicIsStopped() { return platform::MusicIsStopped(platform::kMusicAlias); }

void Fosk::closeEvent(QCloseEvent* event) {
  platform::MusicStop(platform::kMusicAlias);
  platform::MusicClose(platform::kMusicAlias);
  if (onClose_) onClose_();
  event->accept();
}

bool Fosk::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    control_->OnKeyDown(platform::VirtualKeyCode(*static_cast<QKeyEvent*>(event)));
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelkomi::ui
