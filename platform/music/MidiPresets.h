#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/music/SoundModuleApi.h"

namespace zelkomi::platform {

// The presets a Standard MIDI File makes a General MIDI synthesiser select: the piano and the
// standard drum kit every channel starts with, and each program a channel changes to, among the
// drum kits on the drum channel (the tenth), else in the bank the channel chose last
// (controller 0). Sorted, each once; nothing more than those two for bytes that are not a
// well-formed file.
std::vector<sound::Preset> MidiPresets(std::span<const std::uint8_t> file);

}  // namespace zelkomi::platform
