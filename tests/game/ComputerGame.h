#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "game/ComputerOpponent.h"
#include "game/GameControl.h"
#include "game/OpponentLevel.h"
#include "game/Playfield.h"
#include "game/Sight.h"
#include "settings/SettingsRecord.h"
#include "tests/game/PlayfieldFixture.h"
#include "tests/support/RecordingView.h"

namespace zelkomi::game::testing {

// A game on a simulated clock, as the window runs it: the countdown ticks each second from
// the Start or Resume, the blink timer every 200 ms, a blast ends 1.2 s after it went off,
// and whoever plays is asked each think period, first the hook of the test, then the
// computer's seat.
class SimulatedClock {
 public:
  SimulatedClock(GameControl& control, testsupport::RecordingView& view)
      : control_(control), view_(view) {}

  InputTime Now() const { return now_; }

  // Runs the clock on; `look` plays each think period.
  void Run(std::chrono::milliseconds span, const std::function<void(InputTime)>& look) {
    const InputTime end = now_ + span;
    while (now_ < end) {
      now_ += kOpponentThinkPeriod;
      const bool counting = view_.TimerOn(Timer::Countdown);
      if (counting && !countedBefore_) countdownFrom_ = now_ - kOpponentThinkPeriod;
      countedBefore_ = counting;
      if (counting && (now_ - countdownFrom_) % std::chrono::milliseconds(1000) == kZero) {
        control_.OnCountdownTick();
      }
      const bool blastOn = view_.TimerOn(Timer::BlastEnd);
      if (blastOn && !blastBefore_) blastEndAt_ = now_ + std::chrono::milliseconds(1200);
      blastBefore_ = blastOn;
      if (blastOn && now_ >= blastEndAt_) control_.OnBlastEndTick();
      if (now_ % std::chrono::milliseconds(200) == kZero) control_.OnBlinkTick();
      if (look) look(now_);
    }
  }

 private:
  static constexpr std::chrono::milliseconds kZero{0};
  GameControl& control_;
  testsupport::RecordingView& view_;
  InputTime now_{};
  InputTime countdownFrom_{};
  InputTime blastEndAt_{};
  bool countedBefore_ = false;
  bool blastBefore_ = false;
};

// The computer's answers, with their times.
struct Answer {
  InputTime at;
  Facing facing;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// A game with the computer in it, for a test to run as a whole or to set up two of alike.
struct ComputerGame {
  ComputerGame() {
    control.OnLoad();
    control.SetSeat(Player::Black, Seat::Computer);
  }
  ComputerGame(const ComputerGame&) = delete;
  ComputerGame& operator=(const ComputerGame&) = delete;

  // The computer, in Black's seat, looks at the field and its answer goes to the game.
  void Ask(ComputerOpponent& computer, InputTime now) {
    if (const auto facing = computer.Decide(SightOf(control, settings), now)) {
      answers.push_back({now, *facing});
      control.OnMove(MoveSource::Computer, computer.Seat(), *facing);
    }
  }

  void Place(Cell white, Cell black, Cell charge) {
    PutPieces(field.State(), white, black, charge);
  }
  const GameState& State() const { return control.State(); }

  settings::SettingsRecord settings = settings::kDefaultSettings;
  testsupport::RecordingView view;
  Playfield field{view};
  GameControl control{view, settings, field};
  SimulatedClock clock{control, view};
  std::vector<Answer> answers;
};

}  // namespace zelkomi::game::testing
