#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace zelkomi::platform {

// How long a Standard MIDI File (format 0 or 1) plays: from its start to its last event, the
// end-of-track mark included, through its tempo changes. Nothing when the bytes are not a
// well-formed file of that kind.
std::optional<std::chrono::microseconds> MidiPlayingTime(std::span<const std::uint8_t> file);

}  // namespace zelkomi::platform
