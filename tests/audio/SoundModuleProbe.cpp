#include <cstdio>

#include "platform/music/SoundLibrary.h"

// Starts the sound as the game does, from wherever this executable lies, and prints whether a
// sound module came of it.
int main() {
  std::printf("%s\n", zelkomi::platform::Sound().module != nullptr ? "module" : "none");
  return 0;
}
