// What the synthesiser's load costs in heap: the blocks and bytes allocated while the music's
// open command loads the synthesiser with the tune's presets, and what is still held after.
// Every allocation of the process passes through the counters below.
// Usage: synth_memory [TUNE.mid]   (default: the fosk.mid beside it)
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> blocks{0};
std::atomic<std::uint64_t> bytes{0};

void Count(std::size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  blocks.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  Count(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
  Count(size);
  return __libc_realloc(block, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  Count(size);
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : 12;
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}
extern "C" void free(void* block) { __libc_free(block); }

int main(int argc, char** argv) {
  using zelkomi::platform::kMusicAlias;
  const std::string tune =
      argc > 1
          ? argv[1]
          : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fosk.mid").string();
  const auto music = zelkomi::platform::MusicDevice();
  // The sound starts first (the libraries, the device's probe), then the count runs over the
  // synthesiser's load alone.
  zelkomi::platform::Sound();
  const std::size_t heldBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
  counting = true;
  music.Open(tune, kMusicAlias);
  counting = false;
  const std::size_t heldAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
  std::printf("synthesiser load: %.2f MB allocated in %llu blocks, %.2f MB held after\n",
              static_cast<double>(bytes.load()) / 1e6,
              static_cast<unsigned long long>(blocks.load()),
              (static_cast<double>(heldAfter) - static_cast<double>(heldBefore)) / 1e6);
  music.Close(kMusicAlias);
}
