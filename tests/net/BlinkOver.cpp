// Whether a game's recording has come to the end of every blink: the last time the blink timer
// was switched, it was switched off. A test waits for this before the recording copy quits, so
// that the recording ends on the picture the game ends with, both players shown.
// Usage: blink_over REPLAY   (exit 0: over, 1: a player still blinks, 2: no readable replay)
#include <cstdio>
#include <optional>
#include <variant>

#include "game/GameView.h"
#include "platform/net/ReplayFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: blink_over REPLAY\n");
    return 2;
  }
  const zelkomi::net::LoadedReplay replay = zelkomi::net::ReadReplay(argv[1]);
  if (!replay.problem.empty()) {
    std::fprintf(stderr, "blink_over: %s\n", replay.problem.c_str());
    return 2;
  }
  std::optional<bool> blinkOn;
  for (const zelkomi::net::ReplayEntry& entry : replay.entries) {
    const auto* timer = std::get_if<zelkomi::net::SetTimerEnabled>(&entry.message);
    if (timer != nullptr && timer->timer == zelkomi::game::Timer::Blink) blinkOn = timer->enabled;
  }
  return blinkOn.value_or(false) ? 1 : 0;
}
