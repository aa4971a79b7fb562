#pragma once

#include <cstdint>
#include <functional>

// The one audio output of the process. It is open only while something sounds: playing the
// tune or a sound opens it (off the caller's thread), and it shuts itself once half a second
// of frames has gone out in silence, so nothing runs while nothing sounds. Mixed at a fixed 44.1
// kHz, 16-bit stereo (SDL converts when the hardware wants otherwise), so the synthesiser's rate
// never changes.
namespace zelkomi::platform::sound {

// What the device plays: the tune and the blasts over it.
struct SoundSource {
  // Writes its frames over the silence of the buffer (16-bit stereo) or leaves it silent.
  void (*render)(std::uint8_t* stream, int bytes);
  // Whether it still has something to play; while it has, the device stays open.
  bool (*sounding)();
};

// SDL's audio subsystem, once; false with the reason said on stderr.
bool StartOutput(SoundSource source);

// Opens and shuts the device once, to learn whether there is one: false, said once on
// stderr, when there is none.
bool ProbeOutput();

// Lets SDL's audio go for the rest of the run, when nothing will ever sound: a driver may keep
// a thread that wakes to look for devices (ALSA's, ten times a second).
void EndOutput();

// Asks for the device to be open; the keeper opens it if it is shut, on a thread of its own,
// so the caller never waits for the device. Whatever the sources hold by then sounds from the
// device's very first buffer. A device that cannot open is said once on stderr.
void WantOutput();

// Runs `look` while the device cannot open or shut, telling it whether the device is open.
void WhileOutputStays(const std::function<void(bool open)>& look);

// Frames the mixer has put out, over every opening of the device.
std::uint64_t MixedFrames();

}  // namespace zelkomi::platform::sound
