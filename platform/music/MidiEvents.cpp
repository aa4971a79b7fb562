#include "platform/music/MidiEvents.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zelkomi::platform {
namespace {

// Reads big-endian numbers and variable-length quantities, refusing to run past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return position_ == bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - position_; }

  std::optional<std::uint8_t> Byte() {
    if (AtEnd()) return std::nullopt;
    return bytes_[position_++];
  }

  std::optional<std::uint32_t> BigEndian(int byteCount) {
    if (Left() < static_cast<std::size_t>(byteCount)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) value = (value << 8) | bytes_[position_++];
    return value;
  }

  // At most four bytes of seven bits each.
  std::optional<std::uint32_t> VariableLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = Byte();
      if (!byte) return std::nullopt;
      value = (value << 7) | (*byte & 0x7Fu);
      if ((*byte & 0x80u) == 0) return value;
    }
    return std::nullopt;
  }

  std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
    if (Left() < count) return std::nullopt;
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

  bool Skip(std::size_t count) { return Take(count).has_value(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

bool IsTag(std::span<const std::uint8_t> bytes, std::string_view tag) {
  return std::equal(
      bytes.begin(), bytes.end(), tag.begin(), tag.end(),
      [](std::uint8_t byte, char letter) { return byte == static_cast<std::uint8_t>(letter); });
}

// Data bytes that follow a channel message's status byte.
int ChannelDataLength(std::uint8_t status) {
  const int kind = status >> 4;
  return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Walks one track, handing its events on; false when it is malformed.
bool ReadTrack(std::span<const std::uint8_t> track, int trackIndex,
               const std::function<void(const MidiEvent&)>& visit) {
  ByteReader reader(track);
  std::uint64_t tick = 0;
  std::uint8_t runningStatus = 0;
  while (!reader.AtEnd()) {
    const auto delta = reader.VariableLength();
    const auto first = reader.Byte();
    if (!delta || !first) return false;
    tick += *delta;
    if (*first == 0xFF) {
      runningStatus = 0;
      const auto type = reader.Byte();
      const auto length = reader.VariableLength();
      if (!type || !length) return false;
      const auto data = reader.Take(*length);
      if (!data) return false;
      visit({MidiEvent::Kind::Meta, tick, trackIndex, *type, *data});
      if (*type == 0x2F) return true;  // end of track
    } else if (*first == 0xF0 || *first == 0xF7) {
      runningStatus = 0;
      const auto length = reader.VariableLength();
      if (!length || !reader.Skip(*length)) return false;
      visit({MidiEvent::Kind::SystemExclusive, tick, trackIndex, *first, {}});
    } else if (*first >= 0xF1) {
      return false;  // real-time and common messages have no place in a file
    } else {
      std::array<std::uint8_t, 2> data{};
      int dataLeft = 0;
      int filled = 0;
      if ((*first & 0x80u) != 0) {
        runningStatus = *first;
        dataLeft = ChannelDataLength(runningStatus);
      } else {
        if (runningStatus == 0) return false;
        data[filled++] = *first;  // the first data byte, after the status it runs on
        dataLeft = ChannelDataLength(runningStatus) - 1;
      }
      for (; dataLeft > 0; --dataLeft) {
        const auto byte = reader.Byte();
        if (!byte) return false;
        data[filled++] = *byte;
      }
      visit({MidiEvent::Kind::Channel, tick, trackIndex, runningStatus,
             std::span<const std::uint8_t>(data.data(), static_cast<std::size_t>(filled))});
    }
  }
  return true;  // a track that ends without its mark still ends with its last event
}

}  // namespace

std::optional<std::uint16_t> ReadMidiEvents(std::span<const std::uint8_t> file,
                                            const std::function<void(const MidiEvent&)>& visit) {
  ByteReader reader(file);
  const auto headerTag = reader.Take(4);
  const auto headerLength = reader.BigEndian(4);
  if (!headerTag || !IsTag(*headerTag, "MThd") || !headerLength || *headerLength < 6) {
    return std::nullopt;
  }
  const auto format = reader.BigEndian(2);
  const bool trackCountSkipped = reader.Skip(2);  // the tracks are counted as they come
  const auto division = reader.BigEndian(2);
  if (!format || *format > 1 || !trackCountSkipped || !division ||
      !reader.Skip(*headerLength - 6)) {
    return std::nullopt;
  }
  int tracksRead = 0;
  while (reader.Left() >= 8) {
    const auto tag = reader.Take(4);
    const auto length = reader.BigEndian(4);
    const auto chunk = reader.Take(*length);
    if (!chunk) return std::nullopt;
    if (!IsTag(*tag, "MTrk")) continue;  // chunks of other kinds are to be skipped
    if (!ReadTrack(*chunk, tracksRead, visit)) return std::nullopt;
    ++tracksRead;
  }
  if (tracksRead == 0) return std::nullopt;
  return static_cast<std::uint16_t>(*division);
}

}  // namespace zelkomi::platform
