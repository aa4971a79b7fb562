#include "platform/music/MidiLength.h"

#include <algorithm>
#include <vector>

#include "platform/music/MidiEvents.h"

namespace zelkomi::platform {
namespace {

constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500'000;  // 120 beats a minute
constexpr double kLongestMicroseconds = 24.0 * 3600 * 1e6;

struct TempoChange {
  std::uint64_t tick;
  std::uint32_t microsecondsPerQuarter;
};

// Ticks a second of a fixed SMPTE time base (the division's top bit set): frames a second
// (24, 25, 29 for 29.97 drop-frame, 30) times ticks a frame.
std::optional<double> SmpteTicksPerSecond(std::uint16_t division) {
  const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
  const int ticksPerFrame = division & 0xFF;
  if (ticksPerFrame == 0) return std::nullopt;
  switch (framesPerSecond) {
    case 24:
    case 25:
    case 30: return framesPerSecond * ticksPerFrame;
    case 29: return 29.97 * ticksPerFrame;
    default: return std::nullopt;
  }
}

// In microseconds; ticks follow the tempo map, or the fixed SMPTE time base.
std::optional<double> TicksToMicroseconds(std::uint64_t endTick, std::uint16_t division,
                                          std::vector<TempoChange> tempos) {
  if ((division & 0x8000u) != 0) {
    const auto ticksPerSecond = SmpteTicksPerSecond(division);
    if (!ticksPerSecond) return std::nullopt;
    return static_cast<double>(endTick) * 1e6 / *ticksPerSecond;
  }
  if (division == 0) return std::nullopt;
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  double microseconds = 0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = kDefaultMicrosecondsPerQuarter;
  for (const TempoChange& change : tempos) {
    if (change.tick >= endTick) break;
    microseconds += static_cast<double>(change.tick - tick) * tempo / division;
    tick = change.tick;
    tempo = change.microsecondsPerQuarter;
  }
  return microseconds + static_cast<double>(endTick - tick) * tempo / division;
}

}  // namespace

std::optional<std::chrono::microseconds> MidiPlayingTime(std::span<const std::uint8_t> file) {
  std::vector<TempoChange> tempos;
  std::uint64_t endTick = 0;
  const auto division = ReadMidiEvents(file, [&](const MidiEvent& event) {
    endTick = std::max(endTick, event.tick);
    if (event.kind == MidiEvent::Kind::Meta && event.status == 0x51 && event.data.size() == 3) {
      const std::uint32_t tempo = (std::uint32_t{event.data[0]} << 16) |
                                  (std::uint32_t{event.data[1]} << 8) | event.data[2];
      tempos.push_back({event.tick, tempo});
    }
  });
  if (!division) return std::nullopt;
  const auto microseconds = TicksToMicroseconds(endTick, *division, std::move(tempos));
  // Days of deltas only come from a damaged file, and would overflow the count.
  if (!microseconds || *microseconds > kLongestMicroseconds) return std::nullopt;
  return std::chrono::microseconds(static_cast<std::int64_t>(*microseconds));
}

}  // namespace zelkomi::platform
