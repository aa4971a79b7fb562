#pragma once

#include <cstdint>

namespace zelkomi::platform {

// The one audio output of the process, opened on first need and kept for the whole run.
// Without a device (no sound card, no sound server) it says so once on stderr and stays shut,
// so music and blasts simply stay silent.
bool AudioDeviceReady();

// Sample frames per second of the open device.
int AudioFrameRate();

// Frames the mixer has produced since the device opened. Counted as the mixer hands each
// buffer to the device, so it follows what is heard, not the wall clock.
std::uint64_t MixedFrames();

// Points the MIDI synthesiser at a General MIDI soundfont, once: the one the user names in
// SDL_SOUNDFONTS, else one that is installed. False, said once on stderr, when there is none
// to read: the synthesiser would then play silence without any error, so MIDI is better
// refused.
bool SoundFontReady();

}  // namespace zelkomi::platform
