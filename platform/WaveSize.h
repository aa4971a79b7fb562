#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelkomi::platform {

// How many bytes a RIFF WAVE file becomes once decoded for the mixer (44.1 kHz, 16-bit
// stereo), read from its header alone, so a file can be refused before it is decoded. Nothing
// when the bytes are not a RIFF WAVE file whose chunks all lie within it: a header that claims
// more than the file holds is as broken as one cut short.
std::optional<std::uint64_t> DecodedWaveBytes(std::span<const std::uint8_t> file);

}  // namespace zelkomi::platform
