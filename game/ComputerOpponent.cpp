#include "game/ComputerOpponent.h"

#include <algorithm>
#include <limits>

namespace zelkomi::game {

namespace {

using std::chrono::milliseconds;

// How each level plays, beyond its pace.
struct Style {
  bool hunts;              // pushes the charge at the other player
  bool crushes;            // pushes it onto him when he stands right beyond it
  bool weighsEscape;       // only pushes where the other player has no time left to step away
  bool shunsDeadEnds;      // keeps out of corners and off edges as a blast comes near
  int safeSteps;           // steps the other must need to hit a cell before it counts as safe
  float whim;              // how much it likes cells for no reason
  milliseconds whimEvery;  // how long a liking lasts
  int mostPushes;          // pushes in a row it plans
  // What it assumes of the other player when it weighs his escape.
  milliseconds otherReaction;
  milliseconds otherStep;
};

constexpr Style StyleOf(OpponentLevel level) {
  switch (level) {
    case OpponentLevel::Easy:
      return {false, false,           false,          false, 2, 2.0F, milliseconds(2000),
              0,     milliseconds(0), milliseconds(0)};
    case OpponentLevel::Normal:
      return {true,           true, false, false, 4, 0.6F, milliseconds(3000), 2, milliseconds(0),
              milliseconds(0)};
    case OpponentLevel::Hard:
      return {true,
              true,
              true,
              true,
              6,
              0.2F,
              milliseconds(3000),
              3,
              milliseconds(300),
              milliseconds(150)};
  }
  return StyleOf(OpponentLevel::Easy);
}

// A hit player blinks for ten ticks of the 200 ms blink timer, which runs on its own: from
// 1.8 s to 2 s, as a person sees it.
constexpr milliseconds kBlinkAtLeast{1800};
constexpr milliseconds kBlinkAtMost{2000};
constexpr milliseconds kSecond{1000};
// The last step before a blast is planned this long before it, to be sure it lands in time.
constexpr milliseconds kMargin{60};

// Black's half of the field turned half round is White's: the computer plays either seat as
// if it were White's, so both seats play alike, whatever order it weighs cells in.
Cell Turned(Player seat, Cell cell) {
  if (seat == Player::White) return cell;
  return {static_cast<std::int16_t>(kLastColumn - cell.x),
          static_cast<std::int16_t>(kLastRow - cell.y)};
}

Facing Turned(Player seat, Facing facing) {
  return seat == Player::White ? facing : Reverse(facing);
}

constexpr std::array<Facing, 2> Across(Facing facing) {
  if (facing == Facing::Up || facing == Facing::Down) return {Facing::Left, Facing::Right};
  return {Facing::Up, Facing::Down};
}

}  // namespace

ComputerOpponent::ComputerOpponent(Player seat, OpponentLevel level, std::uint64_t seed)
    : seat_(seat), level_(level), pace_(PaceOf(level)), random_(seed), memory_(pace_.reaction) {}

std::optional<Facing> ComputerOpponent::Decide(const Sight& sight, InputTime now) {
  const std::optional<Belief> belief = Believe(sight, now);
  if (!belief) return std::nullopt;
  if (lastStep_ && now - *lastStep_ < pace_.step) return std::nullopt;
  const std::optional<Facing> step = Choose(*belief);
  if (!step) return std::nullopt;
  lastStep_ = now;
  // A push of its own it knows at once, long before it sees the charge land.
  if (!belief->spentCharge && Neighbour(belief->me, *step) == belief->charge) {
    pushes_.push_back({now, *step});
  }
  return Turned(seat_, *step);
}

void ComputerOpponent::WatchClock(const Sight& sight, InputTime now) {
  // The countdown starts afresh with each Start and Resume: its second starts then.
  if (sight.movesCount && (!counting_ || sight.secondsLeft != seconds_)) secondsSince_ = now;
  seconds_ = sight.secondsLeft;
  counting_ = sight.movesCount;
}

void ComputerOpponent::WatchBlinking(const Sight& sight,
                                     const std::optional<SightMemory::Seen>& late, InputTime now) {
  const auto watch = [this](Player player, bool blinking, InputTime at) {
    if (!blinking)
      blinkingSince_[player].reset();
    else if (!blinkingSince_[player])
      blinkingSince_[player] = at;
  };
  watch(seat_, sight.pieces[seat_].blinking, now);
  if (late) watch(Opponent(seat_), late->sight.pieces[Opponent(seat_)].blinking, late->at);
}

std::optional<ComputerOpponent::Belief> ComputerOpponent::Believe(const Sight& sight,
                                                                  InputTime now) {
  memory_.Look(sight, now);
  const std::optional<SightMemory::Seen> late = memory_.TakenIn();
  WatchClock(sight, now);
  WatchBlinking(sight, late, now);
  if (!late || !sight.movesCount) return std::nullopt;

  const Player other = Opponent(seat_);
  Belief belief;
  belief.now = now;
  belief.me = Turned(seat_, sight.pieces[seat_].cell);
  belief.other = Turned(seat_, late->sight.pieces[other].cell);
  belief.charge = Turned(seat_, late->sight.charge);
  // A sight is taken before the answer of its moment: a push made then is not in it yet.
  std::erase_if(pushes_, [&](const Push& push) { return push.at < late->at; });
  for (const Push& push : pushes_) belief.charge = Bounced(Neighbour(belief.charge, push.facing));
  if (late->sight.blastOnScreen) {
    belief.spentCharge = belief.charge;
    belief.charge = kCentre;
  }

  const int interval = std::max<int>(1, sight.blastInterval);
  int seconds = seconds_ % interval;
  if (seconds == 0) seconds = interval;
  const milliseconds intoSecond = std::min<milliseconds>(kSecond, now - secondsSince_);
  belief.toBlast = (seconds - 1) * kSecond + (kSecond - intoSecond);

  const InputTime blast = now + belief.toBlast;
  const auto& mine = blinkingSince_[seat_];
  belief.meSafe = mine && *mine + kBlinkAtLeast > blast;
  const auto& theirs = blinkingSince_[other];
  belief.otherSafe = theirs && *theirs + kBlinkAtMost > blast;
  belief.otherBlinking = late->sight.pieces[other].blinking;
  return belief;
}

std::optional<Facing> ComputerOpponent::Choose(const Belief& belief) {
  const Style style = StyleOf(level_);
  std::vector<Cell> blocked{belief.other, belief.charge};
  if (belief.spentCharge) blocked.push_back(*belief.spentCharge);
  const Paths mine(belief.me, blocked);
  const std::array<Cell, 1> charge{belief.charge};
  const Paths theirs(belief.other, charge);
  if (style.crushes) {
    if (const auto crush = Crush(belief)) return crush;
  }
  if (style.hunts) {
    if (const auto hunt = Hunt(belief, mine)) return *hunt;
  }
  return Place(belief, mine, theirs);
}

std::optional<Facing> ComputerOpponent::Crush(const Belief& belief) const {
  if (belief.spentCharge || belief.otherBlinking) return std::nullopt;
  for (const Facing facing : kFacings) {
    const Cell beyond = Neighbour(belief.charge, facing);
    if (!Inside(beyond)) continue;
    if (Neighbour(belief.charge, Reverse(facing)) == belief.me && beyond == belief.other) {
      return facing;
    }
  }
  return std::nullopt;
}

std::optional<std::optional<Facing>> ComputerOpponent::Hunt(const Belief& belief,
                                                            const Paths& mine) const {
  if (belief.otherSafe || belief.spentCharge) return std::nullopt;
  const Style style = StyleOf(level_);
  const milliseconds step = pace_.step;
  struct Plan {
    Facing facing;
    int walk;
    int pushes;
    bool crush;
  };
  std::optional<Plan> best;
  for (const Facing facing : kFacings) {
    const Cell start = Neighbour(belief.charge, Reverse(facing));
    if (!Inside(start) || start == belief.other) continue;
    const int walk = start == belief.me ? 0 : mine.StepsTo(start);
    if (walk >= kUnreachable) continue;
    // Waiting there, the other player could push the charge onto it from the far side.
    const Cell far = Neighbour(belief.charge, facing);
    const bool exposed = !belief.meSafe && Inside(far) && Spacing(far, belief.other) <= 1;

    Cell pusher = start;
    Cell charge = belief.charge;
    for (int pushes = 1; pushes <= style.mostPushes; ++pushes) {
      const Cell next = Neighbour(charge, facing);
      if (!Inside(next)) break;
      if (next == belief.other) {
        // The charge lands on him: a crush, at once.
        // It needs a step more to leave the charge's lines before the blast.
        if (style.crushes && !belief.otherBlinking &&
            (walk + pushes + 1) * step + kMargin <= belief.toBlast &&
            (!best || walk + pushes < best->walk + best->pushes)) {
          best = Plan{facing, walk, pushes, true};
        }
        break;
      }
      pusher = charge;
      charge = next;
      if (exposed || !InLine(belief.other, charge)) continue;
      bool canStepAside = false;
      for (const Facing aside : Across(facing)) {
        const Cell cell = Neighbour(pusher, aside);
        canStepAside = canStepAside || (Inside(cell) && cell != belief.other);
      }
      if (!canStepAside) continue;
      if ((walk + pushes + 1) * step + kMargin > belief.toBlast) continue;
      if (style.weighsEscape &&
          (pushes + 1) * step + kMargin >= style.otherReaction + style.otherStep) {
        continue;
      }
      if (!best || walk + pushes < best->walk + best->pushes)
        best = Plan{facing, walk, pushes, false};
    }
  }
  if (!best) return Herd(belief, mine);
  const Cell start = Neighbour(belief.charge, Reverse(best->facing));
  if (start != belief.me) return mine.FirstStepTo(start);
  if (best->crush) return best->facing;
  // Pushed as late as it can be, so the other player has no time to see it and step away.
  const milliseconds pushAt = belief.toBlast - kMargin - (best->pushes + 1) * step;
  if (pushAt > kOpponentThinkPeriod) return std::optional<Facing>{};
  return best->facing;
}

std::optional<std::optional<Facing>> ComputerOpponent::Herd(const Belief& belief,
                                                            const Paths& mine) const {
  // Far from a blast there is time to bring the charge nearer to the other player's lines,
  // for a short push when the blast comes.
  const Style style = StyleOf(level_);
  if (belief.toBlast < (style.mostPushes + 3) * pace_.step + milliseconds(800)) return std::nullopt;
  const auto gap = [&](Cell charge) {
    return std::min(std::abs(belief.other.x - charge.x), std::abs(belief.other.y - charge.y));
  };
  if (gap(belief.charge) <= 1) return std::nullopt;
  std::optional<Facing> best;
  int nearest = kUnreachable;
  for (const Facing facing : kFacings) {
    const Cell start = Neighbour(belief.charge, Reverse(facing));
    const Cell next = Neighbour(belief.charge, facing);
    if (!Inside(start) || !Inside(next) || next == belief.other) continue;
    if (gap(next) >= gap(belief.charge)) continue;
    const int walk = start == belief.me ? 0 : mine.StepsTo(start);
    if (walk >= nearest) continue;
    nearest = walk;
    best = start == belief.me ? facing : mine.FirstStepTo(start);
  }
  if (!best) return std::nullopt;
  return best;
}

int ComputerOpponent::StepsToHit(Cell cell, const Belief& belief, const Paths& theirs) const {
  if (InLine(cell, belief.charge)) return 0;
  int fewest = kUnreachable;
  for (const Facing facing : kFacings) {
    const Cell start = Neighbour(belief.charge, Reverse(facing));
    if (!Inside(start)) continue;
    const int walk = theirs.StepsTo(start);
    if (walk >= fewest) continue;
    Cell charge = belief.charge;
    for (int pushes = 1; walk + pushes < fewest; ++pushes) {
      const Cell next = Neighbour(charge, facing);
      if (!Inside(next)) break;
      charge = next;
      if (InLine(cell, charge)) {
        fewest = walk + pushes;
        break;
      }
    }
  }
  return fewest;
}

std::optional<Facing> ComputerOpponent::Place(const Belief& belief, const Paths& mine,
                                              const Paths& theirs) {
  const Style style = StyleOf(level_);
  const InputTime now = belief.now;
  if (now - whimsSince_ >= style.whimEvery) {
    std::uniform_real_distribution<float> liking(0.0F, 1.0F);
    for (float& whim : whims_) whim = liking(random_);
    whimsSince_ = now;
  }
  // The nearer the blast, the more being out of its reach counts.
  const float urgency = std::clamp(
      static_cast<float>((milliseconds(4000) - belief.toBlast).count()) / 2500.0F, 0.25F, 1.0F);
  const bool hunting = style.hunts && !belief.otherSafe;

  float bestScore = -std::numeric_limits<float>::infinity();
  Cell bestCell = belief.me;
  for (std::int16_t y = 0; y < kRows; ++y) {
    for (std::int16_t x = 0; x < kColumns; ++x) {
      const Cell cell{x, y};
      const int steps = cell == belief.me ? 0 : mine.StepsTo(cell);
      if (steps >= kUnreachable) continue;
      int safety = belief.meSafe ? style.safeSteps
                                 : std::min(style.safeSteps, StepsToHit(cell, belief, theirs));
      if (!belief.spentCharge && steps * pace_.step + kMargin > belief.toBlast) safety = 0;
      float score = 4.0F * urgency * static_cast<float>(safety);
      score -= 0.3F * static_cast<float>(steps);
      score += style.whim * whims_[IndexOf(cell)];
      if (hunting) score += (1.0F - urgency) * Threat(cell, belief);
      if (style.shunsDeadEnds) {
        int free = 0;
        for (const Facing facing : kFacings) {
          const Cell next = Neighbour(cell, facing);
          free += Inside(next) && next != belief.other && next != belief.charge ? 1 : 0;
        }
        if (free <= 2) score -= urgency * 1.5F * static_cast<float>(3 - free);
      }
      if (score > bestScore) {
        bestScore = score;
        bestCell = cell;
      }
    }
  }
  if (bestCell == belief.me) return std::nullopt;
  return mine.FirstStepTo(bestCell);
}

float ComputerOpponent::Threat(Cell cell, const Belief& belief) const {
  // How soon a push from near this cell could bring the charge in line with the other player.
  float best = 0.0F;
  for (const Facing facing : kFacings) {
    const Cell start = Neighbour(belief.charge, Reverse(facing));
    if (!Inside(start)) continue;
    const Cell way = Neighbour(Cell{}, facing);
    int pushes = kUnreachable;
    if (way.x != 0 && (belief.other.x - belief.charge.x) * way.x > 0) {
      pushes = (belief.other.x - belief.charge.x) * way.x;
    }
    if (way.y != 0 && (belief.other.y - belief.charge.y) * way.y > 0) {
      pushes = (belief.other.y - belief.charge.y) * way.y;
    }
    if (pushes >= kUnreachable) continue;
    best = std::max(best, 3.0F - 0.4F * static_cast<float>(Spacing(cell, start) + pushes));
  }
  return best;
}

}  // namespace zelkomi::game
