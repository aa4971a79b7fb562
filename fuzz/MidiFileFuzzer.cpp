#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "platform/music/MidiLength.h"
#include "platform/music/MidiPresets.h"

// Any bytes as the music file: the reader gives a playing time of no less than nothing and no
// more than a day, or none at all; the presets it plays are sorted, each once, the two every
// tune starts on among them; and neither reads outside the bytes it was given (the sanitizers
// watch that: libFuzzer hands over a block of exactly that size).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto length = zelkomi::platform::MidiPlayingTime(file);
  if (length) {
    zelkomi::fuzz::Require(*length >= std::chrono::microseconds::zero(), "a negative length");
    zelkomi::fuzz::Require(*length <= std::chrono::hours(24), "a length of more than a day");
  }
  const auto uses = zelkomi::platform::MidiPresets(file);
  bool piano = false, drums = false;
  for (std::size_t i = 0; i < uses.size(); ++i) {
    if (i > 0) zelkomi::fuzz::Require(uses[i - 1].preset < uses[i].preset, "presets out of order");
    piano = piano || uses[i].preset == zelkomi::platform::sound::Preset{0, 0};
    drums = drums || uses[i].preset == zelkomi::platform::sound::Preset{128, 0};
  }
  zelkomi::fuzz::Require(piano && drums, "a starting preset missing");
  return 0;
}
