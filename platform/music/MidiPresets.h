#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/music/SoundModuleApi.h"

namespace zelkomi::platform {

// The presets a Standard MIDI File makes a General MIDI synthesiser select, each with the keys
// and velocities of the notes it plays: the piano and the standard drum kit every channel
// starts with, and each program a channel changes to, among the drum kits on the drum channel
// (the tenth), else in the bank the channel chose last (controller 0). A note strikes the
// preset its channel has then; with channel messages in more than one track, where the
// synthesiser's order of two tracks' events a moment apart need not be the file's, it strikes
// every preset its channel ever has.
// Sorted by preset, each once; nothing more than the two starting presets, unstruck, for bytes
// that are not a well-formed file.
std::vector<sound::PresetUse> MidiPresets(std::span<const std::uint8_t> file);

}  // namespace zelkomi::platform
