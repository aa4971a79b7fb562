#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/GameControl.h"
#include "game/GameView.h"
#include "game/Player.h"
#include "settings/SettingsRecord.h"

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
// player the move he pressed last among those he holds repeats. Every step goes through the
// game as a key-down (a key) or a move (a pad's D-pad button or stick), so a repeat does
// whatever a press does.
// Nothing repeats outside a running game: a pause, a result box or the end of a game lets go
// of everything held, and so does ReleaseAll(). The caller runs Tick() when NextStep() says.
class HeldMoves {
 public:
  // The key table says whose move a key is: White's four, then Black's; a code that is in
  // both is White's, and code 0 (a key without a code) is nobody's.
  HeldMoves(GameControl& control, const settings::KeyTable& keys);

  void SetTiming(const RepeatTiming& timing) { timing_ = timing; }
  const RepeatTiming& Timing() const { return timing_; }

  // A key went down: the game has it at once, and a move key repeats until its KeyUp.
  // `physicalKey` names the key whatever the layout and the locks make of it (0: unknown),
  // so its release is found even when it comes with another code. The desktop's own repeats
  // (`desktopRepeat`) of a move key are dropped: the repeats of a held move come from here.
  void KeyDown(std::int16_t keyCode, int physicalKey, bool desktopRepeat, InputTime now);
  void KeyUp(std::int16_t keyCode, int physicalKey, InputTime now);

  // One of a player's pad controls points in a direction: each D-pad button is a control of
  // its own, the stick one control whose direction may change while it is held.
  void PadDown(Player player, int padControl, Facing facing, InputTime now);
  void PadUp(Player player, int padControl, InputTime now);
  // The player's pad went away: all its controls let go.
  void PadGone(Player player, InputTime now);

  // Everything held lets go, as when the window loses the focus.
  void ReleaseAll();

  // The repeats that are due by now; one step at most for each player.
  void Tick(InputTime now);
  // When the next repeat is due; nothing while no move repeats.
  std::optional<InputTime> NextStep() const;

 private:
  enum class Source { Key, Pad };
  struct Held {
    Source source = Source::Key;
    std::int16_t keyCode = 0;
    int physicalKey = 0;
    int padControl = 0;
    Facing facing = Facing::Down;
    InputTime nextStep{};
  };

  std::optional<Player> OwnerOf(std::int16_t keyCode) const;
  bool Current() const;
  void DropIfStale();
  void Step(Player player, const Held& held);
  void Hold(Player player, Held held, InputTime now);
  // Lets go of the player's held moves that match; the one below takes over the repeat.
  template <typename Matches>
  void Release(Player player, Matches matches, InputTime now);

  GameControl& control_;
  const settings::KeyTable& keys_;
  RepeatTiming timing_ = kXServerRepeat;
  // For each player, what he holds in the order he pressed it: the last one repeats.
  PerPlayer<std::vector<Held>> held_;
  // The game's control changes when the held moves were pressed.
  std::uint32_t heldSince_ = 0;
};

}  // namespace zelkomi::game
