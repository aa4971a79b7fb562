#pragma once

#include <cstdint>
#include <functional>

// The one audio output of the process. It is open only while something sounds: playing the
// tune or a sound opens it, and it shuts itself once half a second of frames has gone out in
// silence, so nothing runs while nothing sounds. Mixed at a fixed 44.1 kHz, 16-bit stereo
// (SDL converts when the hardware wants otherwise), so the synthesiser's rate never changes.
namespace zelkomi::platform::sound {

// What the mixer asks for the music before the sounds are mixed over it.
struct MusicSource {
  // Writes its frames over the silence of the buffer (16-bit stereo) or leaves it silent.
  void (*render)(std::uint8_t* stream, int bytes);
  // Whether it still has something to play; while it has, the device stays open.
  bool (*sounding)();
};

// SDL's audio subsystem, once; false with the reason said on stderr.
bool StartOutput(MusicSource music);

// Opens and shuts the device once, to learn whether there is one: false, said once on
// stderr, when there is none.
bool ProbeOutput();

// Runs `use` with the device open, opening it first; false (said once on stderr) when it
// cannot be opened. Everything that touches the mixer's channels goes through here, so the
// shutting after a silence never runs in the middle of it.
bool WithOpenOutput(const std::function<void()>& use);

// Runs `start` (the music begins) and then opens the device if it is shut, so the device's
// very first buffer holds the music's first frames; false (said once on stderr) when it cannot
// be opened.
bool StartAndOpenOutput(const std::function<void()>& start);

// Runs `look` while the device cannot open or shut, telling it whether the device is open.
void WhileOutputStays(const std::function<void(bool open)>& look);

// Frames the mixer has put out, over every opening of the device.
std::uint64_t MixedFrames();

}  // namespace zelkomi::platform::sound
