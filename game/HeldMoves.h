#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/GameControl.h"
#include "game/Moves.h"
#include "game/Player.h"

namespace zelkomi::game {

// A moment on the caller's steady clock, in milliseconds from any start it likes.
using InputTime = std::chrono::milliseconds;

// How the desktop repeats a held key: a step at the press, the next after the delay, then one
// every interval; with repeating switched off, the press alone.
struct RepeatTiming {
  std::chrono::milliseconds delay{660};
  std::chrono::milliseconds interval{40};
  bool repeats = true;
  friend bool operator==(const RepeatTiming&, const RepeatTiming&) = default;
};

// What an X server does when nobody has told it otherwise: 660 ms, then 25 a second.
inline constexpr RepeatTiming kXServerRepeat{};

// The moves the players hold down, repeated for each player on his own, so both keep moving
// while both hold a key (a keyboard's own repeat moves only the key pressed last). For each
// player the move he pressed last among those he holds repeats. This is the one repeat for
// every source that holds a move (a key, a pad's D-pad button or stick, or any other source
// that tells of a press and a release): each step goes to the game through
// GameControl::OnMove, so a repeat does whatever a press does.
// Nothing repeats outside a running game or from a source the player's seat does not take:
// a pause, a result box or the end of a game lets go of everything held, and so do
// ReleaseAll() and StartCommand(). The caller runs Tick() when NextStep() says.
class HeldMoves {
 public:
  explicit HeldMoves(GameControl& control);

  void SetRepeat(const RepeatTiming& timing) { timing_ = timing; }

  // A key went down, with the move the key table gives it (nothing for a key of neither
  // player): the game has it at once, and a move key repeats until its KeyUp. `physicalKey`
  // names the key whatever the layout and the locks make of it (0: unknown), so its release
  // is found even when it comes with another code. The desktop's own repeats
  // (`desktopRepeat`) of a move key are dropped: the repeats of a held move come from here.
  void KeyDown(std::optional<Move> move, std::int16_t keyCode, int physicalKey, bool desktopRepeat,
               InputTime now);
  void KeyUp(std::int16_t keyCode, int physicalKey, InputTime now);

  // One control of a source that holds (each D-pad button of a pad is a control of its own,
  // the stick one control whose direction may change while it is held) points the player in
  // a direction: the game has the move at once, and it repeats until Lift().
  void Press(MoveSource source, Player player, int control, Facing facing, InputTime now);
  void Lift(MoveSource source, Player player, int control, InputTime now);
  // Every control of the source lets go for the player, as when his pad goes away.
  void LiftAll(MoveSource source, Player player, InputTime now);

  // Start, Pause or Resume: what is held lets go, then the game has the command. Every start
  // command goes this way, so that no move held from before it repeats after it.
  void StartCommand();
  // Everything held lets go, as when the window loses the focus.
  void ReleaseAll();

  // The repeats that are due by now; one step at most for each player.
  void Tick(InputTime now);
  // When the next repeat is due; nothing while no move repeats.
  std::optional<InputTime> NextStep() const;

 private:
  struct Held {
    MoveSource source = MoveSource::Keyboard;
    // The pad's control, or the physical key of a key.
    int control = 0;
    std::int16_t keyCode = 0;
    Facing facing = Facing::Down;
    InputTime nextStep{};
  };

  // Lets go of what the game no longer takes: everything once no game runs, and the moves of
  // a source that has lost the player's seat.
  void DropWhatTheGameRefuses();
  void Hold(Player player, Held held, InputTime now);
  // Lets go of the player's held moves that match; the one below takes over the repeat.
  template <typename Matches>
  void Release(Player player, Matches matches, InputTime now);

  GameControl& control_;
  RepeatTiming timing_ = kXServerRepeat;
  // For each player, what he holds in the order he pressed it: the last one repeats.
  PerPlayer<std::vector<Held>> held_;
};

}  // namespace zelkomi::game
