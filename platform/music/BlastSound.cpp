#include "platform/music/BlastSound.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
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

std::map<std::string, CachedSound, std::less<>>& Cache() {
  static std::map<std::string, CachedSound, std::less<>> cache;
  return cache;
}

}  // namespace

void PlayBlastSound(const std::string& path) {
  const sound::ModuleApi* module = Sound().module;
  if (module == nullptr) return;
  const auto cached = Cache().find(path);
  if (cached != Cache().end() && cached->second.sound) {
    module->playSound(*cached->second.sound);
    return;
  }
  const FileStamp stamp = StampOf(path);
  if (cached != Cache().end() && cached->second.lastTried == stamp) return;
  CachedSound& entry = Cache()[path];
  entry.lastTried = stamp;
  if (!stamp.exists) return;
  const auto bytes = ReadMediaFile(path, kLargestBlastFile, kWithoutIt);
  if (!bytes) return;
  // The mixer gets only the chunks whose size is checked here.
  const std::optional<MixerWave> wave = ReadWave(*bytes);
  if (!wave) return;  // not a wave file, or its header lies: broken
  if (wave->decodedBytes > kLargestDecodedBlast) {
    diagnostics::ReportProblem(path + " holds more than " + std::to_string(kLargestDecodedBlast) +
                               " bytes of sound; " + std::string(kWithoutIt));
    return;
  }
  const int sound = module->loadSound(wave->file.data(), wave->file.size());
  if (sound < 0) return;
  entry.sound = sound;
  module->playSound(sound);
}

}  // namespace zelkomi::platform
