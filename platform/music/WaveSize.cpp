#include "platform/music/WaveSize.h"

#include <algorithm>

#include "platform/files/LittleEndian.h"

namespace zelkomi::platform {
namespace {

using files::IsTag;
using files::LittleEndian;

constexpr std::uint64_t kMixerFrameRate = 44100;
constexpr std::uint64_t kMixerBytesPerFrame = 4;
// Compressed formats (ADPCM) carry 4 bits a sample; counting no fewer bits than that never
// understates what a file decodes to.
constexpr std::uint64_t kFewestBitsPerSample = 4;
constexpr std::size_t kHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatBytes = 16;

// A chunk's body within the file.
struct Chunk {
  std::size_t at = 0;
  std::size_t size = 0;
};

void AppendChunk(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> file,
                 const char* tag, const Chunk& chunk) {
  out.insert(out.end(), tag, tag + 4);
  files::AppendLittleEndian(out, static_cast<std::uint32_t>(chunk.size), 4);
  const auto body = file.subspan(chunk.at, chunk.size);
  out.insert(out.end(), body.begin(), body.end());
  if (chunk.size % 2 != 0) out.push_back(0);  // chunks are padded to an even length
}

}  // namespace

std::optional<MixerWave> ReadWave(std::span<const std::uint8_t> file) {
  if (file.size() < kHeader || !IsTag(file, 0, "RIFF") || !IsTag(file, 8, "WAVE")) {
    return std::nullopt;
  }
  if (LittleEndian(file, 4, 4) > file.size() - 8) return std::nullopt;
  std::optional<Chunk> format;
  std::optional<Chunk> data;
  for (std::size_t at = kHeader; file.size() - at >= kChunkHeader;) {
    const std::uint64_t size = LittleEndian(file, at + 4, 4);
    const std::size_t body = at + kChunkHeader;
    if (size > file.size() - body) return std::nullopt;
    const Chunk chunk{body, static_cast<std::size_t>(size)};
    // The first of each counts, as a decoder reading from the start takes it.
    if (!format && IsTag(file, at, "fmt ") && size >= kFormatBytes) format = chunk;
    if (!data && IsTag(file, at, "data")) data = chunk;
    at = body + chunk.size + (chunk.size % 2);
    if (at > file.size()) break;
  }
  if (!format || !data) return std::nullopt;
  const std::uint64_t channels = LittleEndian(file, format->at + 2, 2);
  const std::uint64_t frameRate = LittleEndian(file, format->at + 4, 4);
  const std::uint64_t bitsPerSample = LittleEndian(file, format->at + 14, 2);
  if (channels == 0 || frameRate == 0) return std::nullopt;

  MixerWave wave;
  const std::uint64_t bits = std::max(bitsPerSample, kFewestBitsPerSample);
  const std::uint64_t frames = std::uint64_t{data->size} * 8 / (bits * channels);
  // Rounded up, as the conversion to the mixer's rate may add a frame.
  wave.decodedBytes = (frames * kMixerFrameRate + frameRate - 1) / frameRate * kMixerBytesPerFrame;

  wave.file.reserve(kHeader + 2 * kChunkHeader + format->size + data->size + 2);
  wave.file.insert(wave.file.end(), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  AppendChunk(wave.file, file, "fmt ", *format);
  AppendChunk(wave.file, file, "data", *data);
  const auto riffSize = static_cast<std::uint32_t>(wave.file.size() - 8);
  for (int i = 0; i < 4; ++i) wave.file[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  return wave;
}

}  // namespace zelkomi::platform
