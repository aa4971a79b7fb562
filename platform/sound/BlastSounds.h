#pragma once

#include <cstddef>
#include <cstdint>

// Wave sounds decoded once for the output's format and mixed over the music by the game
// itself, each blast on a voice of its own, the sum kept from clipping. A blast asked for while
// the device is shut waits in the queue and sounds from the device's first buffer.
namespace zelkomi::platform::sound {

// Decoded at once, without the device: its number, or -1 when SDL cannot decode it.
int LoadSound(const std::uint8_t* bytes, std::size_t size);
// Queues the blast and asks for the device, which opens on a thread of its own.
void PlaySound(int sound);
// Blasts queued or sounding at this moment.
int SoundsPlaying();

// On the audio thread: adds the blasts' next frames to the music already in the buffer
// (16-bit stereo).
void MixSoundsInto(std::uint8_t* stream, int bytes);

}  // namespace zelkomi::platform::sound
