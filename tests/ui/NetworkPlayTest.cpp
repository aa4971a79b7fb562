// Two windows of the game in one process, linked over real ENet on loopback: the host's game
// shown on the joined window, the joined window's keys, pads and F2 moving Black and pausing
// both, the host's pads moving White, the result counted on each side, a peer that leaves, the
// waiting box and the menu's items.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <memory>

#include "platform/music/MciCommand.h"
#include "tests/support/VirtualPad.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/GameStream.h"
#include "ui/NetworkMenu.h"
#include "ui/OpponentMenu.h"
#include "ui/NetworkPlay.h"
#include "ui/PlayerInput.h"

namespace zelkomi::ui::testing {
namespace {

QMessageBox* BoxNamed(const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->objectName() == name && box->isVisible()) return box;
  }
  return nullptr;
}

class NetworkPlayTest : public WindowFixture {
 protected:
  NetworkPlayTest() {
    settings_.stock = 1;
    settings_.blastInterval = 600;
    guestSettings_.timeLimit = 120;
    platform::MusicCommands music(platform::MciSendString, platform::MusicTimeLeft);
    guestWindow_ = std::make_unique<MainWindow>(guestSettings_, guestFolder_.path().toStdString() + "/",
                                                std::move(music), [] {});
    hostStream_ = std::make_unique<GameStream>(settings_);
    guestStream_ = std::make_unique<GameStream>(guestSettings_);
    host_ = std::make_unique<NetworkPlay>(*window_, settings_, *hostStream_);
    guest_ = std::make_unique<NetworkPlay>(*guestWindow_, guestSettings_, *guestStream_);
  }
  ~NetworkPlayTest() override {
    guest_.reset();
    host_.reset();
  }

  void Join() {
    std::string problem;
    ASSERT_TRUE(host_->Host(0, problem)) << problem;
    ASSERT_TRUE(guest_->Join({"127.0.0.1", host_->Port()}, problem)) << problem;
    ASSERT_TRUE(ProcessEventsUntil([&] { return host_->InGame() && guest_->InGame(); }));
  }

  // A key of the joined window, pressed and let go.
  void GuestTaps(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, modifiers, 0, 0, 0);
      QApplication::sendEvent(guestWindow_.get(), &event);
    }
  }
  void HostTaps(Qt::Key key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0);
      QApplication::sendEvent(window_.get(), &event);
    }
  }
  // A pad's button pressed and let go, heard by the window it belongs to. Both windows share
  // SDL's one queue: each pad is the window's whose update first hears of it.
  static void Tap(MainWindow& window, testsupport::VirtualPad& pad,
                  SDL_GameControllerButton button) {
    pad.Press(button);
    window.Input().Pads().Update();
    pad.Release(button);
    window.Input().Pads().Update();
  }
  game::Cell HostCell(game::Player player) {
    return window_->Control().State().players[player].cell;
  }
  bool FieldsAgree() { return GrabField() == guestWindow_->Field().grab().toImage().convertToFormat(QImage::Format_ARGB32); }

  QTemporaryDir guestFolder_;
  settings::SettingsRecord guestSettings_ = settings::kDefaultSettings;
  std::unique_ptr<MainWindow> guestWindow_;
  std::unique_ptr<GameStream> hostStream_;
  std::unique_ptr<GameStream> guestStream_;
  std::unique_ptr<NetworkPlay> host_;
  std::unique_ptr<NetworkPlay> guest_;
};

TEST_F(NetworkPlayTest, TheJoinedWindowPlaysBlackInTheHostsGame) {
  Join();
  EXPECT_EQ(BoxNamed(QStringLiteral("WaitingBox")), nullptr);
  // F2 on the joined window starts the host's game, with the host's time limit.
  guestWindow_->StartAction().trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window_->Control().Playing(); }));
  ASSERT_TRUE(ProcessEventsUntil([&] { return guestWindow_->windowTitle() == window_->windowTitle(); }));
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("600秒")));
  EXPECT_FALSE(guestWindow_->Control().Playing());

  // Keypad and cursor keys of the joined window both move Black.
  for (int i = 0; i < 4; ++i) GuestTaps(Qt::Key_Up);
  GuestTaps(Qt::Key_Left, Qt::NoModifier);
  for (int i = 0; i < 3; ++i) GuestTaps(Qt::Key_Left);
  ASSERT_TRUE(ProcessEventsUntil([&] { return HostCell(game::Player::Black) == game::Cell{8, 4}; }))
      << HostCell(game::Player::Black).x << "," << HostCell(game::Player::Black).y;
  EXPECT_EQ(HostCell(game::Player::White), (game::Cell{0, 0}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return FieldsAgree(); }));

  // F2 on the joined window pauses and resumes both.
  guestWindow_->StartAction().trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window_->Control().Control() == game::ControlState::Paused; }));
  guestWindow_->StartAction().trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window_->Control().Playing(); }));

  // The host's keypad moves White, not Black; its cursor keys crush Black with the charge.
  for (int i = 0; i < 4; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::KeypadModifier, 0, 0, 0);
    QApplication::sendEvent(window_.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::KeypadModifier, 0, 0, 0);
    QApplication::sendEvent(window_.get(), &release);
  }
  EXPECT_EQ(HostCell(game::Player::White), (game::Cell{0, 4}));
  EXPECT_EQ(HostCell(game::Player::Black), (game::Cell{8, 4}));
  for (int i = 0; i < 7; ++i) HostTaps(Qt::Key_Right);
  ASSERT_EQ(window_->Control().Control(), game::ControlState::ResultOnShow);
  EXPECT_EQ(settings_.whiteWins, 1);
  // The joined window counts the result in its own wins, and its own settings stay its own.
  ASSERT_TRUE(ProcessEventsUntil([&] { return guestSettings_.whiteWins == 1; }));
  EXPECT_EQ(guestSettings_.blackWins, 0);
  EXPECT_EQ(guestSettings_.timeLimit, 120);
  EXPECT_EQ(settings_.blackWins, 0);
}

TEST_F(NetworkPlayTest, EachWindowsPadsMoveItsOwnPlayer) {
  Join();
  guestWindow_->StartAction().trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window_->Control().Playing(); }));

  // Both pads of the joined window move Black, on the host.
  ASSERT_TRUE(ShowActive(*guestWindow_));
  guestWindow_->Input().Pads();  // SDL's game controllers up, before any virtual pad
  testsupport::VirtualPad guestFirst;
  testsupport::VirtualPad guestSecond;
  guestWindow_->Input().Pads().Update();
  ASSERT_TRUE(guestFirst.FoundByTheGame() && guestSecond.FoundByTheGame());
  Tap(*guestWindow_, guestFirst, SDL_CONTROLLER_BUTTON_DPAD_UP);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return HostCell(game::Player::Black) == game::Cell{12, 7};
  }));
  Tap(*guestWindow_, guestSecond, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return HostCell(game::Player::Black) == game::Cell{11, 7};
  }));
  // Its Start is F2 there too: it pauses the host's game.
  Tap(*guestWindow_, guestFirst, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return window_->Control().Control() == game::ControlState::Paused; }));
  window_->StartAction().trigger();
  ASSERT_TRUE(window_->Control().Playing());
  EXPECT_EQ(HostCell(game::Player::White), (game::Cell{0, 0}));

  // Both pads of the host move White; Black stays where the joined window left him.
  ASSERT_TRUE(ShowActive(*window_));
  window_->Input().Pads();
  testsupport::VirtualPad hostFirst;
  testsupport::VirtualPad hostSecond;
  window_->Input().Pads().Update();
  ASSERT_TRUE(hostFirst.FoundByTheGame() && hostSecond.FoundByTheGame());
  Tap(*window_, hostSecond, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(HostCell(game::Player::White), (game::Cell{0, 1}));
  Tap(*window_, hostFirst, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(HostCell(game::Player::White), (game::Cell{1, 1}));
  EXPECT_EQ(HostCell(game::Player::Black), (game::Cell{11, 7}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return FieldsAgree(); }));
}

TEST_F(NetworkPlayTest, APeerThatLeavesEndsTheHostsGameWithoutAResult) {
  Join();
  guestWindow_->StartAction().trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return window_->Control().Playing(); }));
  guest_.reset();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !host_->InGame(); }));
  EXPECT_EQ(window_->Control().Control(), game::ControlState::Idle);
  EXPECT_EQ(window_->Control().SeatOf(game::Player::Black), game::Seat::Local);
  EXPECT_EQ(settings_.whiteWins + settings_.blackWins, 0);
  ASSERT_NE(BoxNamed(QStringLiteral("NetworkBox")), nullptr);
  BoxNamed(QStringLiteral("NetworkBox"))->close();
}

TEST_F(NetworkPlayTest, TheWaitShowsThePortAndACancelFreesIt) {
  std::string problem;
  ASSERT_TRUE(host_->Host(0, problem)) << problem;
  const std::uint16_t port = host_->Port();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(ProcessEventsUntil([&] { return (box = BoxNamed(QStringLiteral("WaitingBox"))) != nullptr; }));
  EXPECT_TRUE(box->text().contains(QStringLiteral("ポート：%1").arg(port))) << box->text().toStdString();
  EXPECT_TRUE(box->text().contains(QStringLiteral("127.0.0.1")));
  box->reject();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !host_->Active(); }));
  ASSERT_TRUE(host_->Host(port, problem)) << problem;
  EXPECT_EQ(host_->Port(), port);
}

TEST_F(NetworkPlayTest, TheOpponentMenuOffersTheWaitAndTheJoinBelowItsChoices) {
  AddNetworkItems(window_->Opponents(), *host_);
  const QList<QAction*> items = window_->Opponents().Menu().actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(window_->Opponents().Menu().title(), QStringLiteral("対戦(&O&ﾀ)"));
  EXPECT_TRUE(items[items.size() - 3]->isSeparator());
  EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("プレイヤーを待つ(&P&ﾏ)"));
  EXPECT_EQ(items[items.size() - 1]->text(), QStringLiteral("参加(&J&ｻ)"));
  // One menu beside the game menu, not two.
  EXPECT_EQ(window_->menuBar()->actions().size(), 2);
}

}  // namespace
}  // namespace zelkomi::ui::testing
