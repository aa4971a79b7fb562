/*
 * Walks the chunks of a RIFF WAVE file held in memory and works out its decoded size from the
 * format and data chunks, without decoding a sample. DecodedWaveBytes checks each offset against
 * the span before it calls LittleEndian or IsTag, since neither checks bounds itself. Sizes are
 * computed in 64 bits, so 32-bit header fields cannot overflow the products.
 */
#include "platform/WaveSize.h"

#include <algorithm>
#include <string_view>

namespace zelkomi::platform {
namespace {

constexpr std::uint64_t kMixerFrameRate = 44100;
constexpr std::uint64_t kMixerBytesPerFrame = 4;
// Compressed formats (ADPCM) carry 4 bits a sample; counting no fewer bits than that never
// understates what a file decodes to.
constexpr std::uint64_t kFewestBitsPerSample = 4;

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  // Starts at the highest byte: 44 AC in the file becomes 0xAC44, which is 44100.
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

bool IsTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(
      tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
      [](char letter, std::uint8_t byte) { return byte == static_cast<std::uint8_t>(letter); });
}

struct Format {
  std::uint64_t channels = 0;
  std::uint64_t frameRate = 0;
  std::uint64_t bitsPerSample = 0;
};

}  // namespace

std::optional<std::uint64_t> DecodedWaveBytes(std::span<const std::uint8_t> file) {
  constexpr std::size_t kHeader = 12;
  constexpr std::size_t kChunkHeader = 8;
  if (file.size() < kHeader || !IsTag(file, 0, "RIFF") || !IsTag(file, 8, "WAVE")) {
    return std::nullopt;
  }
  // The RIFF size leaves out the first 8 bytes. Bytes beyond the claimed end are accepted and
  // walked too.
  if (LittleEndian(file, 4, 4) > file.size() - 8) return std::nullopt;
  std::optional<Format> format;
  std::optional<std::uint64_t> dataBytes;
  for (std::size_t at = kHeader; file.size() - at >= kChunkHeader;) {
    const std::uint64_t size = LittleEndian(file, at + 4, 4);
    const std::size_t body = at + kChunkHeader;
    if (size > file.size() - body) return std::nullopt;
    if (IsTag(file, at, "fmt ") && size >= 16) {
      format = Format{LittleEndian(file, body + 2, 2), LittleEndian(file, body + 4, 4),
                      LittleEndian(file, body + 14, 2)};
    } else if (IsTag(file, at, "data")) {
      dataBytes = size;
    }
    // Chunks are padded to an even length.
    at = body + static_cast<std::size_t>(size) + (size % 2);
    // An odd last chunk may lack its padding byte, leaving `at` one past the end, where the loop's
    // unsigned subtraction would wrap.
    if (at > file.size()) break;
  }
  if (!format || !dataBytes || format->channels == 0 || format->frameRate == 0) {
    return std::nullopt;
  }
  const std::uint64_t bits = std::max(format->bitsPerSample, kFewestBitsPerSample);
  // One second of 8-bit mono at 22050 Hz: 22050 * 8 / 8 gives 22050 frames, which become 44100
  // mixer frames and 176400 bytes.
  const std::uint64_t frames = *dataBytes * 8 / (bits * format->channels);
  // Rounded up, as the conversion to the mixer's rate may add a frame.
  return (frames * kMixerFrameRate + format->frameRate - 1) / format->frameRate *
         kMixerBytesPerFrame;
}

}  // namespace zelkomi::platform
