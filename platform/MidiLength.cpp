#include "platform/MidiLength.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zelkomi::platform {
namespace {

constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500'000;  // 120 beats a minute
constexpr double kLongestMicroseconds = 24.0 * 3600 * 1e6;

struct TempoChange {
  std::uint64_t tick;
  std::uint32_t microsecondsPerQuarter;
};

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

// Walks one track; gives the tick of its last event and adds its tempo changes to `tempos`.
std::optional<std::uint64_t> ReadTrack(std::span<const std::uint8_t> track,
                                       std::vector<TempoChange>& tempos) {
  ByteReader reader(track);
  std::uint64_t tick = 0;
  std::uint8_t runningStatus = 0;
  while (!reader.AtEnd()) {
    const auto delta = reader.VariableLength();
    const auto first = reader.Byte();
    if (!delta || !first) return std::nullopt;
    tick += *delta;
    if (*first == 0xFF) {
      runningStatus = 0;
      const auto type = reader.Byte();
      const auto length = reader.VariableLength();
      if (!type || !length) return std::nullopt;
      const auto data = reader.Take(*length);
      if (!data) return std::nullopt;
      if (*type == 0x51 && data->size() == 3) {
        const std::uint32_t tempo =
            (std::uint32_t{(*data)[0]} << 16) | (std::uint32_t{(*data)[1]} << 8) | (*data)[2];
        tempos.push_back({tick, tempo});
      }
      if (*type == 0x2F) return tick;  // end of track
    } else if (*first == 0xF0 || *first == 0xF7) {
      runningStatus = 0;
      const auto length = reader.VariableLength();
      if (!length || !reader.Skip(*length)) return std::nullopt;
    } else if (*first >= 0xF1) {
      return std::nullopt;  // real-time and common messages have no place in a file
    } else {
      int dataLeft = 0;
      if ((*first & 0x80u) != 0) {
        runningStatus = *first;
        dataLeft = ChannelDataLength(runningStatus);
      } else {
        if (runningStatus == 0) return std::nullopt;
        dataLeft = ChannelDataLength(runningStatus) - 1;  // `first` was its first data byte
      }
      if (!reader.Skip(static_cast<std::size_t>(dataLeft))) return std::nullopt;
    }
  }
  return tick;  // a track that ends without its mark still ends with its last event
}

// Ticks a second of a fixed SMPTE time base (the division's top bit set): frames a second
// (24, 25, 29 for 29.97 drop-frame, 30) times ticks a frame.
std::optional<double> SmpteTicksPerSecond(std::uint16_t division) {
  const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
  const int ticksPerFrame = division & 0xFF;
  if (ticksPerFrame == 0) return std::nullopt;
  switch (framesPerSecond) {
    case 24:
    case 25:
    case 30: return framesPerSecond * ticksPerFrame;
    case 29: return 29.97 * ticksPerFrame;
    default: return std::nullopt;
  }
}

// In microseconds; ticks follow the tempo map, or the fixed SMPTE time base.
std::optional<double> TicksToMicroseconds(std::uint64_t endTick, std::uint16_t division,
                                          std::vector<TempoChange> tempos) {
  if ((division & 0x8000u) != 0) {
    const auto ticksPerSecond = SmpteTicksPerSecond(division);
    if (!ticksPerSecond) return std::nullopt;
    return static_cast<double>(endTick) * 1e6 / *ticksPerSecond;
  }
  if (division == 0) return std::nullopt;
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  double microseconds = 0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = kDefaultMicrosecondsPerQuarter;
  for (const TempoChange& change : tempos) {
    if (change.tick >= endTick) break;
    microseconds += static_cast<double>(change.tick - tick) * tempo / division;
    tick = change.tick;
    tempo = change.microsecondsPerQuarter;
  }
  return microseconds + static_cast<double>(endTick - tick) * tempo / division;
}

}  // namespace

std::optional<std::chrono::microseconds> MidiPlayingTime(std::span<const std::uint8_t> file) {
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

  std::vector<TempoChange> tempos;
  std::uint64_t endTick = 0;
  int tracksRead = 0;
  while (reader.Left() >= 8) {
    const auto tag = reader.Take(4);
    const auto length = reader.BigEndian(4);
    const auto chunk = reader.Take(*length);
    if (!chunk) return std::nullopt;
    if (!IsTag(*tag, "MTrk")) continue;  // chunks of other kinds are to be skipped
    const auto trackEnd = ReadTrack(*chunk, tempos);
    if (!trackEnd) return std::nullopt;
    endTick = std::max(endTick, *trackEnd);
    ++tracksRead;
  }
  if (tracksRead == 0) return std::nullopt;
  const auto microseconds =
      TicksToMicroseconds(endTick, static_cast<std::uint16_t>(*division), std::move(tempos));
  // Days of deltas only come from a damaged file, and would overflow the count.
  if (!microseconds || *microseconds > kLongestMicroseconds) return std::nullopt;
  return std::chrono::microseconds(static_cast<std::int64_t>(*microseconds));
}

}  // namespace zelkomi::platform
