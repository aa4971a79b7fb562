#include "platform/BlastSound.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/AudioDevice.h"

namespace zelkomi::platform {
namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// Enough to tell that a file has changed since it last failed to load.
struct FileStamp {
  std::filesystem::file_time_type written{};
  std::uintmax_t size = 0;
  bool exists = false;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const std::string& path) {
  std::error_code error;
  FileStamp stamp;
  stamp.written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return {};
  stamp.exists = true;
  return stamp;
}

// A sound decoded once and kept for the run. When decoding failed, the stamp of the file as
// it was tried keeps a broken or missing file from being read again until it changes.
struct CachedSound {
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  FileStamp lastTried;
};

std::map<std::string, CachedSound, std::less<>>& Cache() {
  static std::map<std::string, CachedSound, std::less<>> cache;
  return cache;
}

Mix_Chunk* DecodedSound(const std::string& path) {
  const auto cached = Cache().find(path);
  if (cached != Cache().end() && cached->second.chunk) return cached->second.chunk.get();
  const FileStamp stamp = StampOf(path);
  if (cached != Cache().end() && cached->second.lastTried == stamp) return nullptr;
  CachedSound& entry = Cache()[path];
  entry.chunk.reset(stamp.exists ? Mix_LoadWAV(path.c_str()) : nullptr);
  entry.lastTried = stamp;
  return entry.chunk.get();
}

}  // namespace

void PlayBlastSound(const std::string& path) {
  if (!AudioDeviceReady()) return;
  if (Mix_Chunk* sound = DecodedSound(path)) Mix_PlayChannel(-1, sound, 0);
}

}  // namespace zelkomi::platform
