#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "platform/music/MidiLength.h"

// Any bytes as the music file: the reader gives a playing time of no less than nothing and no
// more than a day, or none at all, and never reads outside the bytes it was given (the
// sanitizers watch that: libFuzzer hands over a block of exactly that size).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto length = zelkomi::platform::MidiPlayingTime(std::span<const std::uint8_t>(data, size));
  if (length) {
    zelkomi::fuzz::Require(*length >= std::chrono::microseconds::zero(), "a negative length");
    zelkomi::fuzz::Require(*length <= std::chrono::hours(24), "a length of more than a day");
  }
  return 0;
}
