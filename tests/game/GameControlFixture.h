#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Field.h"
#include "game/GameControl.h"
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

  // Runs the countdown for a number of seconds, as Timer1 would while it is enabled.
  void Tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      if (view.TimerOn(Timer::Countdown)) control.OnCountdownTick();
    }
  }

  void Place(Cell white, Cell black, Cell charge) {
    PutPieces(control.Field().State(), white, black, charge);
  }

  const GameState& State() const { return control.State(); }

  // Runs `ending`, which ends the game with its result box, then `beneath` while that box is
  // open, as the window's timers and events go on beneath a modal box; then the box's OK.
  void RunToTheBox(const std::function<void()>& ending, const std::function<void()>& beneath) {
    view.whileBoxOpen = beneath;
    ending();
    view.whileBoxOpen = nullptr;
  }

  settings::SettingsRecord settings = settings::kDefaultSettings;
  testsupport::RecordingView view;
  GameControl control{view, settings};
};

}  // namespace zelkomi::game::testing
