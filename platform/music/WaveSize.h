#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelkomi::platform {

// A RIFF WAVE file as the mixer is handed it: the file's first format chunk and its first
// data chunk, and nothing else, so the chunk whose decoded size is checked here is the one the
// mixer decodes, whatever else the file holds.
struct MixerWave {
  std::vector<std::uint8_t> file;  // the RIFF header, the format chunk as it was, the data
  std::uint64_t decodedBytes = 0;  // what it becomes once decoded for the mixer (44.1 kHz,
                                   // 16-bit stereo), never understated
};

// Nothing when the bytes are not a RIFF WAVE file whose chunks all lie within it (a header
// that claims more than the file holds is as broken as one cut short), or it lacks a format
// or a data chunk.
std::optional<MixerWave> ReadWave(std::span<const std::uint8_t> file);

}  // namespace zelkomi::platform
