#include "game/HeldMoves.h"

#include <algorithm>

namespace zelkomi::game {

HeldMoves::HeldMoves(GameControl& control) : control_(control) {}

void HeldMoves::DropWhatTheGameRefuses() {
  for (const Player player : kPlayers) {
    std::erase_if(held_[player],
                  [&](const Held& held) { return !control_.TakesMovesFrom(held.source, player); });
  }
}

void HeldMoves::ReleaseAll() {
  for (const Player player : kPlayers) held_[player].clear();
}

void HeldMoves::StartCommand() {
  ReleaseAll();
  control_.OnStartCommand();
}

void HeldMoves::KeyDown(std::optional<Move> move, std::int16_t keyCode, int physicalKey,
                        bool desktopRepeat, InputTime now) {
  if (desktopRepeat && move) return;
  // A second press of a key still held (the desktop may lose its release) starts it afresh.
  if (move) KeyUp(keyCode, physicalKey, now);
  control_.OnKeyDown(move);
  if (move) {
    Hold(move->player,
         Held{.source = MoveSource::Keyboard,
              .control = physicalKey,
              .keyCode = keyCode,
              .facing = move->facing},
         now);
  }
}

void HeldMoves::KeyUp(std::int16_t keyCode, int physicalKey, InputTime now) {
  // The key that comes up is the one that went down on the same place of the keyboard, whatever
  // code it now brings (a lock or a shift may have changed it meanwhile).
  const auto matches = [&](const Held& held) {
    if (held.source != MoveSource::Keyboard) return false;
    return physicalKey != 0 ? held.control == physicalKey : held.keyCode == keyCode;
  };
  for (const Player player : kPlayers) Release(player, matches, now);
}

void HeldMoves::Press(MoveSource source, Player player, int control, Facing facing, InputTime now) {
  Lift(source, player, control, now);
  control_.OnMove(source, player, facing);
  Hold(player, Held{.source = source, .control = control, .facing = facing}, now);
}

void HeldMoves::Lift(MoveSource source, Player player, int control, InputTime now) {
  Release(
      player, [&](const Held& held) { return held.source == source && held.control == control; },
      now);
}

void HeldMoves::LiftAll(MoveSource source, Player player, InputTime now) {
  Release(
      player, [&](const Held& held) { return held.source == source; }, now);
}

void HeldMoves::Hold(Player player, Held held, InputTime now) {
  // A move pressed outside a running game, one that ended it, or one of a muted source is not
  // held.
  DropWhatTheGameRefuses();
  if (!control_.TakesMovesFrom(held.source, player)) return;
  held.nextStep = now + timing_.delay;
  held_[player].push_back(held);
}

template <typename Matches>
void HeldMoves::Release(Player player, Matches matches, InputTime now) {
  DropWhatTheGameRefuses();
  std::vector<Held>& held = held_[player];
  if (held.empty()) return;
  const bool repeatingGoes = matches(held.back());
  std::erase_if(held, matches);
  // The move below takes the repeat over at the rate, but not before its own delay is up.
  if (repeatingGoes && !held.empty()) {
    held.back().nextStep = std::max(held.back().nextStep, now + timing_.interval);
  }
}

void HeldMoves::Tick(InputTime now) {
  DropWhatTheGameRefuses();
  if (!timing_.repeats) return;
  for (const Player player : kPlayers) {
    std::vector<Held>& held = held_[player];
    if (held.empty() || held.back().nextStep > now) continue;
    Held& repeating = held.back();
    // A tick that comes late keeps the rate; one more than a step late starts afresh, so a
    // stalled loop never makes up for lost time with a burst of steps.
    const bool farBehind = now - repeating.nextStep >= timing_.interval;
    repeating.nextStep = (farBehind ? now : repeating.nextStep) + timing_.interval;
    control_.OnMove(repeating.source, player, repeating.facing);
    // The step may have ended the game.
    DropWhatTheGameRefuses();
  }
}

std::optional<InputTime> HeldMoves::NextStep() const {
  if (!timing_.repeats) return std::nullopt;
  std::optional<InputTime> next;
  for (const Player player : kPlayers) {
    const std::vector<Held>& held = held_[player];
    if (held.empty() || !control_.TakesMovesFrom(held.back().source, player)) continue;
    if (!next || held.back().nextStep < *next) next = held.back().nextStep;
  }
  return next;
}

}  // namespace zelkomi::game
