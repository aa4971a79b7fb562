#include "platform/music/Sequencer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/music/MediaFile.h"
#include "platform/music/MidiLength.h"
#include "platform/music/MidiPresets.h"
#include "platform/music/SoundLibrary.h"

namespace zelkomi::platform::sequencer {
namespace {

struct Piece {
  // Kept until the synthesiser has its copy: with the sound's work held back, that is after
  // the open.
  std::vector<std::uint8_t> bytes;
  std::uint64_t lengthFrames = 0;
  std::vector<sound::PresetUse> presets;  // what the synthesiser needs of its soundfont for it
  std::optional<int> tune;                // the synthesiser's number for it
  bool started = false;  // played, and neither stopped nor overtaken by another piece since
};

std::map<std::string, Piece, std::less<>>& Pieces() {
  static std::map<std::string, Piece, std::less<>> pieces;
  return pieces;
}

// Far beyond any tune; a larger file under the music's name is not read into memory.
constexpr std::size_t kLargestMidiFile = 16 * 1024 * 1024;

Piece* Find(std::string_view alias) {
  const auto found = Pieces().find(alias);
  return found == Pieces().end() ? nullptr : &found->second;
}

// The piece with the sound ready for it, waiting for the sound's work when it runs. Without
// sound every piece goes, so every command on it fails from then on.
struct ReadyPiece {
  Piece* piece = nullptr;
  const sound::ModuleApi* module = nullptr;
};
ReadyPiece Ready(std::string_view alias) {
  if (Find(alias) == nullptr) return {};
  const sound::ModuleApi* module = Sound().module;
  if (module == nullptr) {
    Pieces().clear();
    return {};
  }
  Piece* piece = Find(alias);
  if (!piece->tune) {
    const bool prepared = module->prepareSynthesiser(piece->presets.data(), piece->presets.size());
    const int tune = prepared ? module->openTune(piece->bytes.data(), piece->bytes.size()) : -1;
    if (tune < 0) {
      Pieces().erase(Pieces().find(alias));
      return {};
    }
    piece->tune = tune;
    piece->bytes = {};
  }
  return {piece, module};
}

MciError MissingSound(sound::StartResult result) {
  return result == sound::StartResult::NoSoundFont ? MciError::NoSoundFont
                                                   : MciError::NoAudioDevice;
}

}  // namespace

MciError Open(const std::string& path, const std::string& alias) {
  if (Find(alias) != nullptr) return MciError::AliasInUse;
  // Unless the sound's work is held back, the open needs it and does it now.
  const bool heldBack = SoundWorkPending();
  if (!heldBack) {
    const StartedSound sound = Sound();
    if (sound.module == nullptr) return MissingSound(sound.result);
  }
  // One read serves both the length and the synthesiser, so they describe the same piece.
  auto bytes = ReadMediaFile(path, kLargestMidiFile, "playing without music");
  if (!bytes) return MciError::CannotOpenFile;
  const auto playingTime = MidiPlayingTime(*bytes);
  if (!playingTime) return MciError::CannotOpenFile;

  Piece piece;
  piece.presets = MidiPresets(*bytes);
  piece.bytes = std::move(*bytes);
  piece.lengthFrames = static_cast<std::uint64_t>(playingTime->count()) *
                       static_cast<std::uint64_t>(sound::kFrameRate) / 1'000'000u;
  if (heldBack) PrepareSoundFor(piece.presets);
  Pieces().emplace(alias, std::move(piece));
  if (!heldBack && !Ready(alias).piece) return MciError::CannotOpenFile;
  return MciError::None;
}

MciError PlayFromStart(std::string_view alias) {
  const ReadyPiece ready = Ready(alias);
  if (ready.piece == nullptr) return MciError::UnknownAlias;
  // Playing always starts at the beginning, also over the same piece still playing.
  if (!ready.module->playTune(*ready.piece->tune)) return MciError::CannotPlay;
  for (auto& entry : Pieces()) entry.second.started = false;
  ready.piece->started = true;
  return MciError::None;
}

MciError Stop(std::string_view alias) {
  const ReadyPiece ready = Ready(alias);
  if (ready.piece == nullptr) return MciError::UnknownAlias;
  if (ready.piece->started) {
    ready.module->stopTune(*ready.piece->tune);
    ready.piece->started = false;
  }
  return MciError::None;
}

MciError Close(std::string_view alias) {
  const ReadyPiece ready = Ready(alias);
  if (ready.piece == nullptr) return MciError::UnknownAlias;
  ready.module->closeTune(*ready.piece->tune);  // stops it if it plays
  Pieces().erase(Pieces().find(alias));
  return MciError::None;
}

namespace {

// Frames the piece has yet to play before it counts as stopped; nothing when it is not
// playing since a start.
std::optional<std::uint64_t> FramesLeft(const ReadyPiece& ready) {
  if (!ready.piece->started) return std::nullopt;
  const sound::TuneProgress progress = ready.module->tuneProgress(*ready.piece->tune);
  // The synthesiser may stop before the piece's length (a file whose last events it drops).
  if (!progress.sounding) return 0;
  const std::uint64_t played = progress.begun ? progress.frames : 0;
  return played < ready.piece->lengthFrames ? ready.piece->lengthFrames - played : 0;
}

}  // namespace

std::optional<Mode> Status(std::string_view alias) {
  const ReadyPiece ready = Ready(alias);
  if (ready.piece == nullptr) return std::nullopt;
  const auto left = FramesLeft(ready);
  return left && *left > 0 ? Mode::Playing : Mode::Stopped;
}

std::optional<std::chrono::milliseconds> TimeLeft(std::string_view alias) {
  const ReadyPiece ready = Ready(alias);
  if (ready.piece == nullptr) return std::nullopt;
  auto left = FramesLeft(ready);
  if (!left) return std::nullopt;
  // The mixer's count moves a buffer at a time: a piece that still plays does so at least
  // until the next buffer.
  if (*left > 0) left = std::max<std::uint64_t>(*left, sound::kBufferFrames);
  // Rounded up: a watch set for it finds the piece at its end, not a frame before.
  return std::chrono::milliseconds((*left * 1000 + sound::kFrameRate - 1) / sound::kFrameRate);
}

}  // namespace zelkomi::platform::sequencer
