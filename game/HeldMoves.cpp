#include "game/HeldMoves.h"

#include <algorithm>
#include <span>

namespace zelkomi::game {

namespace {
constexpr std::size_t kKeysPerPlayer = 4;
}  // namespace

HeldMoves::HeldMoves(GameControl& control, const settings::KeyTable& keys)
    : control_(control), keys_(keys) {}

std::optional<Player> HeldMoves::OwnerOf(std::int16_t keyCode) const {
  if (keyCode == 0) return std::nullopt;
  for (const Player player : kPlayers) {
    const auto keys = std::span(keys_).subspan(IndexOf(player) * kKeysPerPlayer, kKeysPerPlayer);
    if (std::ranges::find(keys, keyCode) != keys.end()) return player;
  }
  return std::nullopt;
}

bool HeldMoves::Current() const {
  return control_.TakesMoves() && control_.ControlChanges() == heldSince_;
}

void HeldMoves::DropIfStale() {
  if (!Current()) ReleaseAll();
}

void HeldMoves::ReleaseAll() {
  for (const Player player : kPlayers) held_[player].clear();
}

void HeldMoves::KeyDown(std::int16_t keyCode, int physicalKey, bool desktopRepeat, InputTime now) {
  const std::optional<Player> owner = OwnerOf(keyCode);
  if (desktopRepeat && owner) return;
  // A second press of a key still held (the desktop may lose its release) starts it afresh.
  if (owner) KeyUp(keyCode, physicalKey, now);
  // The step may end the game, and a result box may come and go before it returns.
  control_.OnKeyDown(keyCode);
  if (owner) {
    Hold(*owner, Held{.source = Source::Key, .keyCode = keyCode, .physicalKey = physicalKey}, now);
  }
}

void HeldMoves::KeyUp(std::int16_t keyCode, int physicalKey, InputTime now) {
  // The key that comes up is the one that went down on the same place of the keyboard, whatever
  // code it now brings (a lock or a shift may have changed it meanwhile).
  const auto matches = [&](const Held& held) {
    if (held.source != Source::Key) return false;
    return physicalKey != 0 ? held.physicalKey == physicalKey : held.keyCode == keyCode;
  };
  for (const Player player : kPlayers) Release(player, matches, now);
}

void HeldMoves::PadDown(Player player, int padControl, Facing facing, InputTime now) {
  const auto sameControl = [&](const Held& held) {
    return held.source == Source::Pad && held.padControl == padControl;
  };
  Release(player, sameControl, now);
  control_.OnMove(player, facing);
  Hold(player, Held{.source = Source::Pad, .padControl = padControl, .facing = facing}, now);
}

void HeldMoves::PadUp(Player player, int padControl, InputTime now) {
  Release(
      player,
      [&](const Held& held) { return held.source == Source::Pad && held.padControl == padControl; },
      now);
}

void HeldMoves::PadGone(Player player, InputTime now) {
  Release(
      player, [](const Held& held) { return held.source == Source::Pad; }, now);
}

void HeldMoves::Hold(Player player, Held held, InputTime now) {
  // A move pressed outside a running game, or one that ended it, is not held.
  DropIfStale();
  if (!control_.TakesMoves()) return;
  heldSince_ = control_.ControlChanges();
  held.nextStep = now + timing_.delay;
  held_[player].push_back(held);
}

template <typename Matches>
void HeldMoves::Release(Player player, Matches matches, InputTime now) {
  DropIfStale();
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
  DropIfStale();
  if (!timing_.repeats) return;
  for (const Player player : kPlayers) {
    std::vector<Held>& held = held_[player];
    if (held.empty() || held.back().nextStep > now) continue;
    Held& repeating = held.back();
    // A tick that comes late keeps the rate; one more than a step late starts afresh, so a
    // stalled loop never makes up for lost time with a burst of steps.
    const bool farBehind = now - repeating.nextStep >= timing_.interval;
    repeating.nextStep = (farBehind ? now : repeating.nextStep) + timing_.interval;
    // A copy: the step may open a result box, under which everything held is let go.
    const Held step = repeating;
    Step(player, step);
    DropIfStale();
  }
}

void HeldMoves::Step(Player player, const Held& held) {
  switch (held.source) {
    case Source::Key: control_.OnKeyDown(held.keyCode); break;
    case Source::Pad: control_.OnMove(player, held.facing); break;
  }
}

std::optional<InputTime> HeldMoves::NextStep() const {
  if (!timing_.repeats || !Current()) return std::nullopt;
  std::optional<InputTime> next;
  for (const Player player : kPlayers) {
    const std::vector<Held>& held = held_[player];
    if (held.empty()) continue;
    if (!next || held.back().nextStep < *next) next = held.back().nextStep;
  }
  return next;
}

}  // namespace zelkomi::game
