// The benchmark's yardstick for what a game costs beyond its music: the game's synthesiser
// alone, playing the tune over and over through the game's own sound module, with no window.
// Usage: synth_alone [TUNE.mid]   (default: the fosk.mid beside it)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/music/Music.h"

int main(int argc, char** argv) {
  using zelkomi::platform::kMusicAlias;
  const std::string tune =
      argc > 1
          ? argv[1]
          : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fosk.mid").string();
  const auto music = zelkomi::platform::MusicDevice();
  music.Open(tune, kMusicAlias);
  for (;;) {
    music.PlayFromStart(kMusicAlias);
    auto left = music.TimeLeft(kMusicAlias);
    if (!left) {
      std::fprintf(stderr, "synth_alone: %s does not play\n", tune.c_str());
      return 1;
    }
    for (; left && left->count() > 0; left = music.TimeLeft(kMusicAlias)) {
      std::this_thread::sleep_for(*left);
    }
  }
}
