#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/GameState.h"
#include "game/GameView.h"
#include "game/Moves.h"
#include "game/Playfield.h"
#include "settings/SettingsRecord.h"

namespace zelkomi::game {

// F2 starts, pauses and resumes a game, so the key table never holds it.
inline constexpr std::int16_t kStartKeyCode = 113;

// Idle, running and paused, which the menu's Start item reads as Start, Pause and Resume;
// and the result of a game on show in its box: the game is over, and what follows the box
// waits for its closing.
enum class ControlState { Idle, Running, Paused, ResultOnShow };

// The flow of a game: Start, Pause and Resume, the players' moves, the countdown, the blasts,
// the blinking and the game set. The window's timers and events call the handlers below; the
// view is told what to show, and the field keeps the pieces.
//
// One way in for every player: a move of any source (the keyboard, a pad, the computer, a peer
// on another machine) comes through OnMove(source, player, facing), and a key-down through
// OnKeyDown with the move the window has resolved it into. A player's seat says which sources
// move him (SetSeat): giving Black's seat to the computer mutes the keys and the pad of Black.
// Holding a move down is not the game's business: HeldMoves repeats what a source holds by
// calling OnMove again.
class GameControl {
 public:
  GameControl(GameView& view, settings::SettingsRecord& settings, Playfield& field);

  // Before the window is first shown: the pieces go to their start cells.
  void OnLoad();
  // The Start item of the menu, F2 or a pad's Start: Start, Pause or Resume.
  void OnStartCommand();
  // A key-down of the window, resolved once at the edge: the move it stands for, or nothing
  // for a key of neither player. Every key-down of a running game runs the game-set check.
  void OnKeyDown(std::optional<Move> move);
  // One player's move in one direction from one source: it moves him only while a game runs
  // and his seat takes that source.
  void OnMove(MoveSource source, Player player, Facing facing);
  // The result box the view opened has been closed: the steps after it follow now.
  void OnResultBoxClosed();

  // The game ends here without a result (the other copy of a network game went away): the
  // window goes idle, nothing is counted.
  void OnGameAbandoned();

  void OnCountdownTick();
  void OnBlastEndTick();
  void OnBlinkTick();
  void OnMusicWatchTick();

  // Which sources move the player from now on; both seats are Local at first, and a seat
  // stays as it is given from one game to the next.
  void SetSeat(Player player, Seat seat);
  Seat SeatOf(Player player) const { return seats_[player]; }

  ControlState Control() const { return control_; }
  // A game runs, is not paused and has no result on show: the players' moves count.
  bool Playing() const { return control_ == ControlState::Running; }
  // A move from this source would move the player now.
  bool TakesMovesFrom(MoveSource source, Player player) const {
    return Playing() && SeatTakes(seats_[player], source);
  }
  const GameState& State() const { return field_.State(); }
  Facing FacingOf(Player player) const { return field_.FacingOf(player); }
  // The blast's cross is on view, from the blast to its end.
  bool BlastOnScreen() const { return blastOnScreen_; }

 private:
  // What the closing of a result box still has to do.
  enum class AfterBox { Nothing, EndTheGame };

  void Start();
  void Pause();
  void Resume();
  void Detonate();
  void CheckGameSet();
  void TimeUp();
  void SetControl(ControlState state);
  void ShowResult(std::string_view text, std::string_view title, AfterBox after);

  GameView& view_;
  settings::SettingsRecord& settings_;
  Playfield& field_;
  ControlState control_ = ControlState::Idle;
  AfterBox afterBox_ = AfterBox::Nothing;
  PerPlayer<Seat> seats_{{Seat::Local, Seat::Local}};
  bool blastOnScreen_ = false;
  // The computer has had a seat in this game, for a moment at least: it counts for nobody.
  bool computerPlayed_ = false;
};

}  // namespace zelkomi::game
