#pragma once

#include <cstddef>
#include <cstdint>

// Wave sounds decoded once for the output's format and played over the music, each on a
// channel of its own.
namespace zelkomi::platform::sound {

// Its number, or -1 when SDL cannot decode it or there is no output.
int LoadSound(const std::uint8_t* bytes, std::size_t size);
void PlaySound(int sound);
int SoundsPlaying();

}  // namespace zelkomi::platform::sound
