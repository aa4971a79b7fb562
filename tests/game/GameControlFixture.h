#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Field.h"
#include "game/GameControl.h"
#include "game/KeyMoves.h"
#include "game/Playfield.h"
#include "game/Texts.h"
#include "settings/SettingsRecord.h"
#include "tests/game/PlayfieldFixture.h"
#include "tests/support/RecordingView.h"

namespace zelkomi::game::testing {

class GameControlFixture : public ::testing::Test {
 protected:
  GameControlFixture() { control.OnLoad(); }

  void StartGame() {
    control.OnStartCommand();
    view.ClearLog();
  }

  // A key-down of the window, resolved as the window resolves it.
  void PressKey(std::int16_t keyCode) { control.OnKeyDown(MoveOfKey(settings.keys, keyCode)); }

  // Runs the countdown for a number of seconds, as Timer1 would while it is enabled.
  void Tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      if (view.TimerOn(Timer::Countdown)) control.OnCountdownTick();
    }
  }

  // The player presses the OK of the result box on view, and the window tells the game.
  void CloseBox() {
    ASSERT_TRUE(view.boxOpen) << "no result box on view";
    view.CloseBox();
    control.OnResultBoxClosed();
  }

  // Runs `ending`, which ends the game with its result box, then `beneath` while that box is
  // open, as the window's timers and events go on beneath a modal box; then the box's OK.
  void RunToTheBox(const std::function<void()>& ending, const std::function<void()>& beneath) {
    ending();
    ASSERT_TRUE(view.boxOpen) << "no result box on view";
    beneath();
    CloseBox();
  }

  void Place(Cell white, Cell black, Cell charge) {
    PutPieces(field.State(), white, black, charge);
  }

  const GameState& State() const { return control.State(); }

  settings::SettingsRecord settings = settings::kDefaultSettings;
  testsupport::RecordingView view;
  // The pieces, for a test that arranges a position as a game could have left it.
  Playfield field{view};
  GameControl control{view, settings, field};
};

}  // namespace zelkomi::game::testing
