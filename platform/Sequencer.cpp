#include "platform/Sequencer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/MidiLength.h"

namespace zelkomi::platform::sequencer {
namespace {

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

struct Piece {
  // The mixer reads the piece from these bytes, so they outlive `music` (declared first).
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<Mix_Music, MusicDeleter> music;
  std::uint64_t lengthFrames = 0;
  std::optional<std::uint64_t> startFrame;  // set while this piece is the one playing
};

std::map<std::string, Piece, std::less<>>& Pieces() {
  static std::map<std::string, Piece, std::less<>> pieces;
  return pieces;
}

// Far beyond any tune; a larger file under the music's name is not read into memory.
constexpr std::size_t kLargestMidiFile = 16 * 1024 * 1024;

// Plain C reading: a folder or an unreadable file is a failure to report, not an exception.
std::optional<std::vector<std::uint8_t>> ReadMidiFile(const std::string& path) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[8192];
  std::size_t count = 0;
  while ((count = std::fread(block, 1, sizeof block, file.get())) > 0) {
    bytes.insert(bytes.end(), block, block + count);
    if (bytes.size() > kLargestMidiFile) return std::nullopt;
  }
  if (std::ferror(file.get()) != 0) return std::nullopt;
  return bytes;
}

Piece* Find(std::string_view alias) {
  const auto found = Pieces().find(alias);
  return found == Pieces().end() ? nullptr : &found->second;
}

}  // namespace

MciError Open(const std::string& path, const std::string& alias) {
  if (Find(alias) != nullptr) return MciError::AliasInUse;
  if (!AudioDeviceReady()) return MciError::NoAudioDevice;
  if (!SoundFontReady()) return MciError::NoSoundFont;

  // One read serves both the length and the mixer, so they describe the same piece.
  auto bytes = ReadMidiFile(path);
  if (!bytes) return MciError::CannotOpenFile;
  const auto playingTime = MidiPlayingTime(*bytes);
  if (!playingTime) return MciError::CannotOpenFile;

  Piece piece;
  piece.bytes = std::move(*bytes);
  SDL_RWops* source = SDL_RWFromConstMem(piece.bytes.data(), static_cast<int>(piece.bytes.size()));
  piece.music.reset(Mix_LoadMUS_RW(source, 1));
  if (!piece.music) return MciError::CannotOpenFile;
  piece.lengthFrames = static_cast<std::uint64_t>(playingTime->count()) *
                       static_cast<std::uint64_t>(AudioFrameRate()) / 1'000'000u;
  Pieces().emplace(alias, std::move(piece));
  return MciError::None;
}

MciError PlayFromStart(std::string_view alias) {
  Piece* piece = Find(alias);
  if (piece == nullptr) return MciError::UnknownAlias;
  // Playing always starts at the beginning, also over the same piece still playing.
  if (Mix_PlayMusic(piece->music.get(), 1) != 0) return MciError::CannotPlay;
  for (auto& entry : Pieces()) entry.second.startFrame.reset();
  piece->startFrame = MixedFrames();
  return MciError::None;
}

MciError Stop(std::string_view alias) {
  Piece* piece = Find(alias);
  if (piece == nullptr) return MciError::UnknownAlias;
  if (piece->startFrame) {
    Mix_HaltMusic();
    piece->startFrame.reset();
  }
  return MciError::None;
}

MciError Close(std::string_view alias) {
  const auto found = Pieces().find(alias);
  if (found == Pieces().end()) return MciError::UnknownAlias;
  Pieces().erase(found);  // freeing the music halts it if it plays
  return MciError::None;
}

std::optional<Mode> Status(std::string_view alias) {
  const Piece* piece = Find(alias);
  if (piece == nullptr) return std::nullopt;
  const bool sounding = piece->startFrame && Mix_PlayingMusic() != 0 &&
                        MixedFrames() - *piece->startFrame < piece->lengthFrames;
  return sounding ? Mode::Playing : Mode::Stopped;
}

}  // namespace zelkomi::platform::sequencer
