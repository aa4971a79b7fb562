#include "platform/sound/BlastSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <vector>

#include "platform/sound/OutputDevice.h"

namespace zelkomi::platform::sound {
namespace {

// Decoded while the output was open, for its one fixed format, so they stay good across its
// openings. Held for the run; the game uses them from its window's thread only.
std::vector<Mix_Chunk*>& Sounds() {
  static auto* const sounds = new std::vector<Mix_Chunk*>;
  return *sounds;
}

}  // namespace

int LoadSound(const std::uint8_t* bytes, std::size_t size) {
  Mix_Chunk* chunk = nullptr;
  WithOpenOutput(
      [&] { chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1); });
  if (chunk == nullptr) return -1;
  Sounds().push_back(chunk);
  return static_cast<int>(Sounds().size()) - 1;
}

void PlaySound(int sound) {
  if (sound < 0 || static_cast<std::size_t>(sound) >= Sounds().size()) return;
  WithOpenOutput([&] { Mix_PlayChannel(-1, Sounds()[static_cast<std::size_t>(sound)], 0); });
}

int SoundsPlaying() {
  int playing = 0;
  WhileOutputStays([&](bool open) { playing = open ? Mix_Playing(-1) : 0; });
  return playing;
}

}  // namespace zelkomi::platform::sound
