// What goes on beneath a result box: the window's timers and the players' input run on, and
// none of it may count towards the game that has just ended.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/GameControlFixture.h"

namespace zelkomi::game::testing {
namespace {

enum class Ending { KeyPush, PadPush, Blast, TimeUp };

struct BoxCase {
  const char* name;
  Ending ending;
  const char* text;
  const char* title;
  bool musicStopsAtClose;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

constexpr int kRounds = 12;

class BeneathTheResultBoxTest : public GameControlFixture,
                                public ::testing::WithParamInterface<BoxCase> {
 protected:
  // Arranges the game so that the case's event ends it, and returns that event.
  std::function<void()> Arrange(Ending ending) {
    switch (ending) {
      case Ending::KeyPush:
      case Ending::PadPush:
        // Black pushes the charge onto White, who is on his last life.
        StartGame();
        field.State().players[Player::White].stock = 1;
        Place({6, 4}, {8, 4}, {7, 4});
        if (ending == Ending::KeyPush) return [this] { PressKey(kKeypad4); };
        return [this] { control.OnMove(MoveSource::Pad, Player::Black, Facing::Left); };
      case Ending::Blast:
        // Both in the blast's cross on their last lives.
        settings.stock = 1;
        StartGame();
        Place({6, 1}, {3, 4}, {6, 4});
        return [this] { Tick(5); };
      case Ending::TimeUp:
        // Black still blinks from a hit when the time runs out.
        settings.timeLimit = 3;
        StartGame();
        Tick(1);
        field.Hit(Player::Black);
        control.OnBlinkTick();
        return [this] { Tick(2); };
    }
    return [] {};
  }

  // Every handler the window has, over and over: each timer's tick, every key of the table,
  // every pad move of both players, the Start command and the blink.
  void EverythingAtOnce() {
    control.OnCountdownTick();
    control.OnBlastEndTick();
    control.OnMusicWatchTick();
    for (const std::int16_t key : settings.keys) PressKey(key);
    for (const Player player : kPlayers) {
      for (const Facing facing : {Facing::Up, Facing::Left, Facing::Right, Facing::Down}) {
        control.OnMove(MoveSource::Pad, player, facing);
      }
    }
    control.OnStartCommand();
    control.OnBlinkTick();
  }
};

TEST_P(BeneathTheResultBoxTest, NothingCountsWhileBlinkingGoesOn) {
  const BoxCase& c = GetParam();
  const std::function<void()> ending = Arrange(c.ending);
  bool opened = false;
  RunToTheBox(ending, [&] {
    opened = true;
    const GameState before = State();
    const auto positions = view.positions;
    const auto facings = view.facings;
    const std::string title = view.title;
    const std::string caption = view.startCaption;
    const std::string message = view.message;
    const int sounds = view.blastSounds;
    const settings::SettingsRecord record = settings;
    const PerPlayer<bool> visibleAtOpen{
        {view.visible.at(Player::White), view.visible.at(Player::Black)}};
    // The tune has run out: nothing may start it again beneath the box.
    view.musicReportsStopped = true;
    view.ClearLog();

    std::vector<std::string> shown;
    std::vector<std::string> expectedShown;
    for (int round = 1; round <= kRounds; ++round) {
      EverythingAtOnce();
      std::string now;
      std::string expected;
      for (const Player player : kPlayers) {
        now += view.visible.at(player) ? 'o' : '-';
        // Each blink tick turns a blinking player's picture over, until his ticks run out.
        const int turns = std::min<int>(round, before.players[player].blink);
        expected += visibleAtOpen[player] != (turns % 2 == 1) ? 'o' : '-';
      }
      shown.push_back(now);
      expectedShown.push_back(expected);
    }
    EXPECT_EQ(shown, expectedShown);

    GameState after = before;
    for (const Player player : kPlayers) {
      after.players[player].blink = 0;
      after.players[player].visible = view.visible.at(player);
    }
    EXPECT_EQ(State(), after);  // no tick counted, no move moved, no charge came back
    EXPECT_EQ(view.positions, positions);
    EXPECT_EQ(view.facings, facings);
    EXPECT_EQ(view.title, title);
    EXPECT_EQ(view.startCaption, caption);
    EXPECT_EQ(view.message, message);
    EXPECT_EQ(view.blastSounds, sounds);
    EXPECT_EQ(settings, record);  // the result counted once, before the box
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_FALSE(view.bars.has_value());  // a blast on view still ends on time
    // Nothing but the blinking and the end of a blast: no music play or stop, no step.
    for (const std::string& entry : view.log) {
      const bool allowed = entry == "bars off" || entry == "BlastEnd off" ||
                           entry.starts_with("show ") || entry.starts_with("hide ");
      EXPECT_TRUE(allowed) << entry;
    }
  });

  ASSERT_TRUE(opened);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text, c.text);
  EXPECT_EQ(view.boxes[0].title, c.title);
  EXPECT_EQ(control.Control(), ControlState::Idle);
  EXPECT_FALSE(control.Playing());
  EXPECT_EQ(view.startCaption, "スタート(&S&ｽ)");
  EXPECT_EQ(view.settingsEnabled, true);
  EXPECT_FALSE(view.TimerOn(Timer::Countdown));
  EXPECT_FALSE(view.TimerOn(Timer::MusicWatch));
  EXPECT_EQ(view.musicPlaying, !c.musicStopsAtClose);

  // Once the box is closed, Start begins the next game.
  control.OnStartCommand();
  EXPECT_EQ(control.Control(), ControlState::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BeneathTheResultBoxTest,
    ::testing::Values(BoxCase{"KeyPush", Ending::KeyPush, "黒の勝ちです！", "ゲームセット", true},
                      BoxCase{"PadPush", Ending::PadPush, "黒の勝ちです！", "ゲームセット", true},
                      BoxCase{"Blast", Ending::Blast, "引き分けです！", "ゲームセット", true},
                      // The tune plays on to its end after a time-up.
                      BoxCase{"TimeUp", Ending::TimeUp, "時間切れ！", "引き分け", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::game::testing
