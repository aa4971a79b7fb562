#include "platform/music/BlastSound.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "diagnostics/Problem.h"
#include "platform/music/MediaFile.h"
#include "platform/music/SoundLibrary.h"
#include "platform/music/WaveSize.h"

namespace zelkomi::platform {
namespace {

constexpr std::string_view kWithoutIt = "the blast stays silent";

// Enough to tell that a file has changed since it last failed to load. Taken without opening
// the file, so a named pipe under its name is only looked at.
struct FileStamp {
  bool exists = false;
  mode_t kind = 0;
  off_t size = 0;
  std::timespec written{};
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.kind == b.kind && a.size == b.size &&
           a.written.tv_sec == b.written.tv_sec && a.written.tv_nsec == b.written.tv_nsec;
  }
};

FileStamp StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_mode & S_IFMT, status.st_size, status.st_mtim};
}

// A sound decoded once and kept for the run (as the module's sound number). When decoding
// failed, the stamp of the file as it was tried keeps a broken or missing file from being read
// again until it changes.
struct CachedSound {
  std::optional<int> sound;
  FileStamp lastTried;
};

// Read ahead on the thread that starts the sound, played from the window's.
struct Cache {
  std::mutex lock;
  std::map<std::string, CachedSound, std::less<>> sounds;
};

Cache& TheCache() {
  static auto* const cache = new Cache;
  return *cache;
}

// The module's number for the sound of the file, decoded at the first call (or again once a
// file that failed has changed); nothing while it is missing or broken.
std::optional<int> DecodedSound(const sound::ModuleApi& module, const std::string& path) {
  Cache& cache = TheCache();
  const std::lock_guard lock(cache.lock);
  const auto cached = cache.sounds.find(path);
  if (cached != cache.sounds.end() && cached->second.sound) return cached->second.sound;
  const FileStamp stamp = StampOf(path);
  if (cached != cache.sounds.end() && cached->second.lastTried == stamp) return std::nullopt;
  CachedSound& entry = cache.sounds[path];
  entry.lastTried = stamp;
  if (!stamp.exists) return std::nullopt;
  const auto bytes = ReadMediaFile(path, kLargestBlastFile, kWithoutIt);
  if (!bytes) return std::nullopt;
  // The mixer gets only the chunks whose size is checked here.
  const std::optional<MixerWave> wave = ReadWave(*bytes);
  if (!wave) return std::nullopt;  // not a wave file, or its header lies: broken
  if (wave->decodedBytes > kLargestDecodedBlast) {
    diagnostics::ReportProblem(path + " holds more than " + std::to_string(kLargestDecodedBlast) +
                               " bytes of sound; " + std::string(kWithoutIt));
    return std::nullopt;
  }
  const int sound = module.loadSound(wave->file.data(), wave->file.size());
  if (sound < 0) return std::nullopt;
  entry.sound = sound;
  return sound;
}

}  // namespace

void PlayBlastSound(const std::string& path) {
  const sound::ModuleApi* module = Sound().module;
  if (module == nullptr) return;
  if (const auto sound = DecodedSound(*module, path)) module->playSound(*sound);
}

void PrepareBlastSound(const std::string& path) {
  WhenSoundStarts([path](const StartedSound& sound) {
    if (sound.module != nullptr) DecodedSound(*sound.module, path);
  });
}

}  // namespace zelkomi::platform
