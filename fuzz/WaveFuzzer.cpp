#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "platform/music/WaveSize.h"

// Any bytes as the blast's wave file: the reader never reads outside the bytes it was given
// (the sanitizers watch that), and what it hands the mixer is a wave file of its own making
// that reads back as itself, with the same decoded size, and no larger than the input but for
// the padding of its two chunks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zelkomi::fuzz::Require;
  const std::optional<zelkomi::platform::MixerWave> wave =
      zelkomi::platform::ReadWave(std::span<const std::uint8_t>(data, size));
  if (!wave) return 0;
  Require(wave->file.size() <= size + 2, "the mixer's file is larger than the input");
  const std::optional<zelkomi::platform::MixerWave> again = zelkomi::platform::ReadWave(wave->file);
  Require(again.has_value(), "the mixer's file does not read back");
  Require(again->file == wave->file, "the mixer's file reads back as another");
  Require(again->decodedBytes == wave->decodedBytes, "the mixer's file decodes to another size");
  return 0;
}
