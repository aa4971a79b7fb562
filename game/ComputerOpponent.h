#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "game/FieldPaths.h"
#include "game/HeldMoves.h"
#include "game/OpponentLevel.h"
#include "game/Sight.h"
#include "game/SightMemory.h"

namespace zelkomi::game {

// The computer at one player's seat for one game. It is shown the screen as it is each time it
// looks, takes in the other player and the charge a reaction time late (its own piece at
// once, and what its own pushes did), counts the seconds to the next blast from the title as
// a person counts, and answers a direction or nothing, never two steps closer together than
// its level allows. Its chance is seeded: one seed, one game.
class ComputerOpponent {
 public:
  ComputerOpponent(Player seat, OpponentLevel level, std::uint64_t seed);

  std::optional<Facing> Decide(const Sight& sight, InputTime now);

  Player Seat() const { return seat_; }
  OpponentLevel Level() const { return level_; }

 private:
  // The field as the computer believes it is now.
  struct Belief {
    InputTime now;
    Cell me;
    Cell other;
    Cell charge;
    // Where the charge lies while a blast's cross is on view: it goes back to the centre then.
    std::optional<Cell> spentCharge;
    std::chrono::milliseconds toBlast;
    bool meSafe = false;     // blinking through the next blast
    bool otherSafe = false;  // the same for the other player
    bool otherBlinking = false;
  };
  struct Push {
    InputTime at;
    Facing facing;
  };

  std::optional<Belief> Believe(const Sight& sight, InputTime now);
  std::optional<Facing> Choose(const Belief& belief);
  std::optional<Facing> Crush(const Belief& belief) const;
  // A push that hits: the step towards it, or nothing while it waits for its moment. No
  // answer when no push would hit.
  std::optional<std::optional<Facing>> Hunt(const Belief& belief, const Paths& mine) const;
  // No hitting push yet: brings the charge nearer to the other player's lines meanwhile.
  std::optional<std::optional<Facing>> Herd(const Belief& belief, const Paths& mine) const;
  float Threat(Cell cell, const Belief& belief) const;
  std::optional<Facing> Place(const Belief& belief, const Paths& mine, const Paths& theirs);
  // How many steps the other player needs to bring the charge in line with the cell.
  int StepsToHit(Cell cell, const Belief& belief, const Paths& theirs) const;
  void WatchClock(const Sight& sight, InputTime now);
  void WatchBlinking(const Sight& sight, const std::optional<SightMemory::Seen>& late,
                     InputTime now);

  Player seat_;
  OpponentLevel level_;
  OpponentPace pace_;
  std::mt19937_64 random_;
  SightMemory memory_;
  std::optional<InputTime> lastStep_;
  std::vector<Push> pushes_;
  // The title's seconds and when they last changed while the moves counted.
  std::int16_t seconds_ = -1;
  InputTime secondsSince_{};
  bool counting_ = false;
  PerPlayer<std::optional<InputTime>> blinkingSince_;
  // A liking for some cells over others, drawn afresh now and then: the computer wanders.
  std::array<float, kCells> whims_{};
  InputTime whimsSince_{-100000};
};

}  // namespace zelkomi::game
