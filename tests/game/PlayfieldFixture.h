#pragma once

#include <gtest/gtest.h>

#include "game/Field.h"
#include "game/KeyMoves.h"
#include "game/Playfield.h"
#include "settings/SettingsRecord.h"
#include "tests/support/RecordingView.h"

namespace zelkomi::game::testing {

inline constexpr std::int16_t kCursorUp = 38;
inline constexpr std::int16_t kCursorLeft = 37;
inline constexpr std::int16_t kCursorRight = 39;
inline constexpr std::int16_t kCursorDown = 40;
inline constexpr std::int16_t kKeypad8 = 104;
inline constexpr std::int16_t kKeypad4 = 100;
inline constexpr std::int16_t kKeypad6 = 102;
inline constexpr std::int16_t kKeypad2 = 98;
inline constexpr std::int16_t kF2 = 113;

// Puts the players and the charge on cells a test wants, as a game could have left them.
inline void PutPieces(GameState& state, Cell white, Cell black, Cell charge) {
  state.players[Player::White].cell = white;
  state.players[Player::Black].cell = black;
  state.charge = charge;
}

class PlayfieldFixture {
 protected:
  PlayfieldFixture() { field.ResetField(); }

  // Puts the pieces where a test wants them, as a game could have left them.
  void Arrange(Cell white, Cell black, Cell charge, std::int16_t whiteBlink = 0,
               std::int16_t blackBlink = 0) {
    GameState& state = field.State();
    PutPieces(state, white, black, charge);
    state.players[Player::White].blink = whiteBlink;
    state.players[Player::Black].blink = blackBlink;
    state.players[Player::White].stock = 3;
    state.players[Player::Black].stock = 3;
    view.MovePicture(Picture::White, white);
    view.MovePicture(Picture::Black, black);
    view.MovePicture(Picture::Charge, charge);
    view.ClearLog();
  }

  // A key-down of the mover's, as the window resolves it: a key of the other player's, or of
  // nobody's, moves nothing.
  void Press(Player mover, std::int16_t key) {
    const std::optional<Move> move = MoveOfKey(keys, key);
    if (move && move->player == mover) field.Step(mover, move->facing);
  }

  Cell White() const { return field.State().players[Player::White].cell; }
  Cell Black() const { return field.State().players[Player::Black].cell; }
  Cell Charge() const { return field.State().charge; }

  settings::KeyTable keys = settings::kDefaultKeys;
  testsupport::RecordingView view;
  Playfield field{view};
};

}  // namespace zelkomi::game::testing
