// The opponent menu in the real window: its captions and the default of two players, the
// computer's seat muting that player's keys and pad only, the title that says who plays whom,
// the menu open to change only while no game runs or a game is paused, the command line's
// choice shown at start, and the games against the computer counting for nobody.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "game/OpponentTexts.h"
#include "game/Texts.h"
#include "tests/support/VirtualPad.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/OpponentMenu.h"
#include "ui/PlayerInput.h"
#include "ui/Utf8.h"

namespace zelkomi::ui::testing {
namespace {

using game::Player;

QAction* ItemOf(QMenu& menu, std::string_view caption) {
  for (QAction* action : menu.actions()) {
    if (action->text() == FromUtf8(caption)) return action;
  }
  ADD_FAILURE() << "no item " << caption;
  return nullptr;
}

class OpponentMenuTest : public WindowFixture {
 protected:
  OpponentMenuTest() = default;
  explicit OpponentMenuTest(const game::OpponentChoice& choice) : WindowFixture(choice) {}

  QMenu& Menu() { return *window_->menuBar()->actions().at(1)->menu(); }
  void Choose(std::string_view caption) {
    QAction* item = ItemOf(Menu(), caption);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << caption;
    item->trigger();
  }
  const game::GameState& State() { return window_->Control().State(); }
  game::Cell CellOf(Player player) { return State().players[player].cell; }
  QString Title() { return window_->windowTitle(); }
};

TEST_F(OpponentMenuTest, CaptionsAreStoredExactlyAndTwoPlayersComeFirst) {
  const std::vector<std::string_view> captions{
      game::kMenuTwoPlayers, game::kMenuComputerBlack, game::kMenuComputerWhite, "",
      game::kMenuEasy,       game::kMenuNormal,        game::kMenuHard};
  const QList<QAction*> items = Menu().actions();
  ASSERT_EQ(items.size(), static_cast<qsizetype>(captions.size()));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (captions[i].empty()) {
      EXPECT_TRUE(items[i]->isSeparator());
      continue;
    }
    EXPECT_EQ(items[i]->text(), FromUtf8(captions[i]));
    const bool checked = captions[i] == game::kMenuTwoPlayers || captions[i] == game::kMenuNormal;
    EXPECT_EQ(items[i]->isChecked(), checked) << captions[i];
  }
  EXPECT_EQ(window_->Opponents().Choice(), game::OpponentChoice{});
  EXPECT_EQ(Title(), FromUtf8(game::kWindowTitle));
}

TEST_F(OpponentMenuTest, TheTitleSaysWhoPlaysWhom) {
  Choose(game::kMenuComputerWhite);
  Choose(game::kMenuHard);
  EXPECT_EQ(Title(), QStringLiteral("Zelkomi\u3000白：コンピュータ（むずかしい）"));
  window_->StartAction().trigger();
  EXPECT_EQ(Title(),
            QStringLiteral("Zelkomi\u3000残り：600秒\u3000白：コンピュータ（むずかしい）"));
  window_->StartAction().trigger();  // a pause, to change it
  Choose(game::kMenuTwoPlayers);
  EXPECT_EQ(Title(), QStringLiteral("Zelkomi\u3000残り：600秒"));
}

// Sent to a window as the keyboard sends it, a katakana letter with Alt or alone.
void TypeKana(QWindow* window, const char16_t* letter, Qt::KeyboardModifiers modifiers) {
  const QString text = QString::fromUtf16(letter);
  QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(text.at(0).unicode()), text,
                      modifiers);
}

// Alt with ﾀ opens the menu as Alt+O does; in it ク (黒) gives Black's seat to the computer,
// as B does.
TEST_F(OpponentMenuTest, ItsKatakanaLettersActAsTheirLatinTwins) {
  ASSERT_TRUE(ShowActive(*window_));
  TypeKana(window_->windowHandle(), u"ﾀ", Qt::AltModifier);
  ASSERT_TRUE(ProcessEventsUntil([this] { return QApplication::activePopupWidget() == &Menu(); }));
  TypeKana(Menu().windowHandle(), u"ク", {});
  EXPECT_TRUE(ProcessEventsUntil(
      [this] { return window_->Opponents().Choice().computer == Player::Black; }));
  EXPECT_EQ(window_->Control().SeatOf(Player::Black), game::Seat::Computer);
}

// Each item can be chosen only while no game runs or a game is paused.
TEST_F(OpponentMenuTest, ChangesOnlyWhileNoGameRunsOrAGameIsPaused) {
  const auto allEnabled = [this](bool enabled) {
    for (QAction* action : Menu().actions()) {
      if (!action->isSeparator() && action->isEnabled() != enabled) return false;
    }
    return true;
  };
  const QAction* added = window_->Opponents().AddItem("ほか(&Z&ﾎ)");
  EXPECT_TRUE(allEnabled(true));
  window_->StartAction().trigger();
  EXPECT_TRUE(allEnabled(false)) << "running";
  EXPECT_FALSE(added->isEnabled());
  window_->StartAction().trigger();
  EXPECT_TRUE(allEnabled(true)) << "paused";
  window_->StartAction().trigger();
  EXPECT_TRUE(allEnabled(false)) << "resumed";
}

// The computer's seat takes Black's keys and pad from him; White keeps his. Before the
// computer could see anything, only the players' own moves show on the field.
struct SeatCase {
  std::string name;
  std::string_view choice;
  game::Cell white;
  game::Cell black;
};

class SeatTest : public OpponentMenuTest, public ::testing::WithParamInterface<SeatCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowActive(*window_));
    window_->Input().SetClock([] { return game::InputTime(0); });
    window_->Input().Pads();
    white_ = std::make_unique<testsupport::VirtualPad>();
    black_ = std::make_unique<testsupport::VirtualPad>();
    window_->Input().Pads().Update();
  }
  void TearDown() override { window_->Input().LetGoOfEverything(); }
  void Tap(testsupport::VirtualPad& pad, SDL_GameControllerButton button) {
    pad.Press(button);
    window_->Input().Pads().Update();
    pad.Release(button);
    window_->Input().Pads().Update();
  }
  // Keypad 8 and Black's pad's Up, cursor Down and White's pad's Down.
  void MoveBothWithKeysAndPads() {
    QTest::keyClick(window_.get(), Qt::Key_8, Qt::KeypadModifier);
    Tap(*black_, SDL_CONTROLLER_BUTTON_DPAD_UP);
    QTest::keyClick(window_.get(), Qt::Key_Down);
    Tap(*white_, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  }

  std::unique_ptr<testsupport::VirtualPad> white_;
  std::unique_ptr<testsupport::VirtualPad> black_;
};

TEST_P(SeatTest, TheComputersSeatMutesThatPlayersKeysAndPadOnly) {
  Choose(GetParam().choice);
  window_->StartAction().trigger();
  MoveBothWithKeysAndPads();
  EXPECT_EQ(CellOf(Player::White), GetParam().white);
  EXPECT_EQ(CellOf(Player::Black), GetParam().black);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SeatTest,
    ::testing::Values(
        SeatCase{"ComputerBlack", game::kMenuComputerBlack, {0, 2}, game::kHome[Player::Black]},
        SeatCase{"ComputerWhite", game::kMenuComputerWhite, game::kHome[Player::White], {12, 6}},
        SeatCase{"TwoPlayers", game::kMenuTwoPlayers, {0, 2}, {12, 6}}),
    [](const ::testing::TestParamInfo<SeatCase>& info) { return info.param.name; });

// White walks into the charge's row and the blast takes his one life: the result box shows
// Black's win, and the count goes up only when two people played.
struct CountCase {
  std::string name;
  std::string_view choice;
  std::int16_t blackWins;
};

class CountTest : public OpponentMenuTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, OnlyGamesBetweenTwoPlayersCount) {
  ASSERT_TRUE(ShowActive(*window_));
  settings_.stock = 1;
  Choose(GetParam().choice);
  window_->StartAction().trigger();
  for (int step = 0; step < 4; ++step) QTest::keyClick(window_.get(), Qt::Key_Down);
  ASSERT_EQ(CellOf(Player::White), (game::Cell{0, 4}));
  for (int tick = 0; tick < 5; ++tick) window_->Control().OnCountdownTick();
  EXPECT_EQ(window_->Control().Control(), game::ControlState::ResultOnShow);
  EXPECT_EQ(settings_.blackWins, GetParam().blackWins);
  EXPECT_EQ(settings_.whiteWins, 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, CountTest,
                         ::testing::Values(CountCase{"ComputerBlack", game::kMenuComputerBlack, 0},
                                           CountCase{"TwoPlayers", game::kMenuTwoPlayers, 1}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return info.param.name;
                         });

// Started with --computer black --level easy: the menu and the title show it from the start.
class CommandLineChoiceTest : public OpponentMenuTest {
 protected:
  CommandLineChoiceTest() : OpponentMenuTest({Player::Black, game::OpponentLevel::Easy}) {}
};

TEST_F(CommandLineChoiceTest, TheWindowStartsWithIt) {
  EXPECT_TRUE(ItemOf(Menu(), game::kMenuComputerBlack)->isChecked());
  EXPECT_TRUE(ItemOf(Menu(), game::kMenuEasy)->isChecked());
  EXPECT_FALSE(ItemOf(Menu(), game::kMenuTwoPlayers)->isChecked());
  EXPECT_EQ(Title(), QStringLiteral("Zelkomi　黒：コンピュータ（やさしい）"));
  EXPECT_EQ(window_->Control().SeatOf(Player::Black), game::Seat::Computer);
  EXPECT_EQ(window_->Control().SeatOf(Player::White), game::Seat::Local);
}

}  // namespace
}  // namespace zelkomi::ui::testing
