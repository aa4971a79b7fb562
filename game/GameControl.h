#pragma once

#include <cstdint>
#include <string_view>

#include "game/GameState.h"
#include "game/GameView.h"
#include "game/Playfield.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// F2 starts, pauses and resumes a game, so the key table never holds it.
inline constexpr std::int16_t kStartKeyCode = 113;

// Idle, running and paused; the menu's Start item reads Start, Pause and Resume in turn.
enum class ControlState { Idle, Running, Paused };

// The flow of a game: Start, Pause and Resume, the keys of a running game, the countdown,
// the blasts, the blinking and the game set. The window's timers and events call the
// handlers below; the view is told what to show.
class GameControl {
 public:
  GameControl(GameView& view, settings::SettingsRecord& settings);

  // Before the window is first shown: the pieces go to their start cells.
  void OnLoad();
  // The Start item of the menu, or F2: Start, Pause or Resume.
  void OnStartCommand();
  // A key-down of the window, as a Windows virtual-key code.
  void OnKeyDown(std::int16_t keyCode);
  // One player's move in one direction, from his gamepad: what his key for it does.
  void OnMove(Player player, Facing facing);

  void OnCountdownTick();
  void OnBlastEndTick();
  void OnBlinkTick();
  void OnMusicWatchTick();

  ControlState Control() const { return control_; }
  // A game runs and is not paused: the keys move the players.
  bool Playing() const { return control_ == ControlState::Running; }
  // A running game with no result box waiting: the players' moves count.
  bool TakesMoves() const { return Playing() && !boxOpen_; }
  // Goes up at every Start, Pause, Resume and end of a game: a key held from before one of
  // them moves nobody any more.
  std::uint32_t ControlChanges() const { return controlChanges_; }
  const GameState& State() const { return field_.State(); }
  Facing FacingOf(Player player) const { return field_.FacingOf(player); }
  // The blast's cross is on view, from the blast to its end.
  bool BlastOnScreen() const { return blastOnScreen_; }
  // For tests that arrange a position; play itself never needs it.
  Playfield& Field() { return field_; }

 private:
  void Start();
  void Pause();
  void Resume();
  void Detonate();
  void CheckGameSet();
  void TimeUp();
  void SetControl(ControlState state);
  void ShowBox(std::string_view text, std::string_view title);

  GameView& view_;
  settings::SettingsRecord& settings_;
  Playfield field_;
  ControlState control_ = ControlState::Idle;
  // A result box is open: its game is over, so no tick may count it again.
  bool boxOpen_ = false;
  std::uint32_t controlChanges_ = 0;
  bool blastOnScreen_ = false;
};

}  // namespace zelkomi::game
