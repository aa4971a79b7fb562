#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Field.h"
#include "game/GameControl.h"
#include "game/KeyMoves.h"
#include "game/Playfield.h"
#include "game/Texts.h"
#include "settings/SettingsRecord.h"
#include "tests/support/RecordingView.h"

namespace zelkomi::testsupport {

// How a game ended, as its box told.
enum class Ending { WhiteWins, BlackWins, Draw, TimeUp };

// What the window hands the game: a key-down, the Start command (the menu item or F2), or a
// tick of one of its timers.
enum class Event { Key, StartCommand, CountdownTick, BlinkTick, BlastEndTick, MusicWatchTick };

// Whole games on one record, one after another, through GameControl's own handlers, driven
// as the window drives them: a timer's tick arrives only while the game has that timer on (the
// blink timer always runs), and the Start command while no game runs starts the next game.
// After every event it checks what must hold whatever the keys and their timing: a game ends
// exactly once, with a box that names its result, at the latest with the countdown tick that
// uses up its time limit; the win counts never fall and grow by exactly that result; nothing
// else in the record changes; the pieces stay on the field. Each fault goes to Problems().
class GameSession {
 public:
  explicit GameSession(const settings::SettingsRecord& record)
      : record_(record), initial_(record), lastWins_{record.whiteWins, record.blackWins} {
    control_.OnLoad();
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The window's timers and keys go on beneath a modal box: this runs once a result box has
  // opened, and may hand the game events of its own; then the box's OK closes it.
  std::function<void()> whileBoxOpen;

  // A game started and not yet ended: running or paused.
  bool GameOn() const { return gameOn_; }
  game::ControlState Control() const { return control_.Control(); }
  bool TimerOn(game::Timer timer) const { return view_.TimerOn(timer); }
  const std::vector<Ending>& Endings() const { return endings_; }
  const std::vector<std::string>& Problems() const { return problems_; }
  const settings::SettingsRecord& Record() const { return record_; }
  const settings::KeyTable& Keys() const { return record_.keys; }

  // One event as the window hands it (keyCode for a key); the tick of a timer that is off
  // never comes.
  void Deliver(Event event, std::int16_t keyCode = 0) {
    ++events_;
    switch (event) {
      case Event::Key: control_.OnKeyDown(game::MoveOfKey(record_.keys, keyCode)); break;
      case Event::StartCommand:
        if (!gameOn_ && !view_.boxOpen) {
          StartGame();
          return;
        }
        control_.OnStartCommand();
        break;
      case Event::CountdownTick:
        if (!view_.TimerOn(game::Timer::Countdown)) return;
        if (gameOn_ && control_.Playing()) ++countdownTicks_;
        control_.OnCountdownTick();
        AfterEvent();
        if (gameOn_ && countdownTicks_ >= timeLimit_) {
          Problem("still no end after " + std::to_string(countdownTicks_) +
                  " countdown ticks, with a time limit of " + std::to_string(timeLimit_));
        }
        return;
      case Event::BlinkTick: control_.OnBlinkTick(); break;
      case Event::BlastEndTick:
        if (!view_.TimerOn(game::Timer::BlastEnd)) return;
        control_.OnBlastEndTick();
        break;
      case Event::MusicWatchTick:
        if (!view_.TimerOn(game::Timer::MusicWatch)) return;
        // The tune runs out now and then.
        view_.musicReportsStopped = !view_.musicReportsStopped;
        control_.OnMusicWatchTick();
        break;
    }
    AfterEvent();
  }

  // The Start command while no game runs: both stocks full, the countdown from the time limit.
  void StartGame() {
    if (gameOn_) return;
    ++games_;
    gameOn_ = true;
    countdownTicks_ = 0;
    timeLimit_ = settings::EffectiveTimeLimit(record_);
    winsAtStart_ = {record_.whiteWins, record_.blackWins};
    control_.OnStartCommand();
    if (control_.Control() != game::ControlState::Running) Problem("Start did not start a game");
    CheckAfterEvent();
  }

  // Plays a game that is still on to its end with nothing more pressed: a paused game is
  // resumed, then each second brings five blink ticks while a player blinks (they change
  // nothing else), the end of a blast when one is on view, and a countdown tick. A game that
  // has not ended when its time limit is used up is a fault.
  void FinishGame() {
    if (gameOn_ && control_.Control() == game::ControlState::Paused) {
      Deliver(Event::StartCommand);
    }
    while (gameOn_ && countdownTicks_ < timeLimit_ && problems_.empty()) {
      if (!view_.TimerOn(game::Timer::Countdown)) {
        Problem("a game on with its countdown off");
        return;
      }
      for (int blink = 0; blink < 5 && Blinking(); ++blink) Deliver(Event::BlinkTick);
      Deliver(Event::BlastEndTick);
      Deliver(Event::CountdownTick);
    }
  }

 private:
  struct Wins {
    std::int16_t white = 0;
    std::int16_t black = 0;
  };

  bool Blinking() const {
    const game::GameState& state = control_.State();
    return state.players[game::Player::White].blink != 0 ||
           state.players[game::Player::Black].blink != 0;
  }

  static std::int16_t OneMore(std::int16_t count) {
    settings::AddWin(count);
    return count;
  }

  static std::optional<Ending> EndingOf(const RecordingView::Box& box) {
    if (box.title == game::kBoxTitleTimeUp && box.text == game::kBoxTimeUp) return Ending::TimeUp;
    if (box.title != game::kBoxTitleGameSet) return std::nullopt;
    if (box.text == game::kBoxWhiteWins) return Ending::WhiteWins;
    if (box.text == game::kBoxBlackWins) return Ending::BlackWins;
    if (box.text == game::kBoxDraw) return Ending::Draw;
    return std::nullopt;
  }

  void AfterEvent() {
    if (view_.boxes.size() > boxesSeen_) {
      boxesSeen_ = view_.boxes.size();
      OnBoxOpen();
    }
    CheckAfterEvent();
  }

  // The box of a game's end is open: the game is over now, and its result already counted.
  void OnBoxOpen() {
    const RecordingView::Box& box = view_.boxes.back();
    const std::optional<Ending> ending = EndingOf(box);
    if (!ending) {
      Problem("a box that names no result: " + box.text + " / " + box.title);
    } else if (!gameOn_) {
      Problem("a game ended a second time: " + box.text);
    } else {
      endings_.push_back(*ending);
      CheckWinsFor(*ending);
    }
    gameOn_ = false;
    // A box opened beneath a box is a fault of its own, seen above; the first one closes both.
    if (boxDepth_ > 0) return;
    ++boxDepth_;
    if (whileBoxOpen) whileBoxOpen();
    --boxDepth_;
    view_.CloseBox();
    control_.OnResultBoxClosed();
  }

  void CheckWinsFor(Ending ending) {
    const bool whiteGains = ending == Ending::WhiteWins || ending == Ending::Draw;
    const bool blackGains = ending == Ending::BlackWins || ending == Ending::Draw;
    const Wins expected{whiteGains ? OneMore(winsAtStart_.white) : winsAtStart_.white,
                        blackGains ? OneMore(winsAtStart_.black) : winsAtStart_.black};
    if (record_.whiteWins != expected.white || record_.blackWins != expected.black) {
      Problem("wins " + std::to_string(record_.whiteWins) + ":" +
              std::to_string(record_.blackWins) + " at the end, expected " +
              std::to_string(expected.white) + ":" + std::to_string(expected.black));
    }
  }

  void CheckAfterEvent() {
    // The log only matters to tests of the order of calls; a long game must not pile it up.
    view_.ClearLog();
    if (record_.whiteWins < lastWins_.white || record_.blackWins < lastWins_.black) {
      Problem("a win count fell");
    }
    lastWins_ = {record_.whiteWins, record_.blackWins};
    settings::SettingsRecord withoutWins = record_;
    withoutWins.whiteWins = initial_.whiteWins;
    withoutWins.blackWins = initial_.blackWins;
    if (withoutWins != initial_) Problem("play changed the record beyond the win counts");
    const game::GameState& state = control_.State();
    for (const game::Cell cell : {state.players[game::Player::White].cell,
                                  state.players[game::Player::Black].cell, state.charge}) {
      if (!game::IsInsideField(cell.x, cell.y)) Problem("a piece off the field");
    }
    // Beneath an open box the game shows its result; once the box has closed it is idle.
    if (view_.boxOpen && control_.Control() != game::ControlState::ResultOnShow) {
      Problem("a result box open while the game is not showing its result");
    }
    if (boxDepth_ == 0 && !gameOn_ && control_.Control() != game::ControlState::Idle) {
      Problem("the game goes on after its end");
    }
  }

  void Problem(const std::string& what) {
    problems_.push_back("game " + std::to_string(games_) + ", event " + std::to_string(events_) +
                        ": " + what);
  }

  settings::SettingsRecord record_;
  const settings::SettingsRecord initial_;
  RecordingView view_;
  game::Playfield field_{view_};
  game::GameControl control_{view_, record_, field_};

  bool gameOn_ = false;
  int boxDepth_ = 0;
  std::size_t boxesSeen_ = 0;
  int games_ = 0;
  long events_ = 0;
  int countdownTicks_ = 0;
  int timeLimit_ = 0;
  Wins winsAtStart_;
  Wins lastWins_;
  std::vector<Ending> endings_;
  std::vector<std::string> problems_;
};

}  // namespace zelkomi::testsupport
