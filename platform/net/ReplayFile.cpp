/*
 * Stores encoded messages with their times in a file and reads them back. Create writes the header
 * and hands the open file to a writer, which closes it in its destructor; each Append then adds
 * one record. ReadReplay takes the whole file into memory and leaves the checking to ParseReplay,
 * which steps from record to record by their stored sizes. Both directions put numbers low byte
 * first, whatever the machine's own order.
 */
#include "platform/net/ReplayFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

namespace zelkomi::net {

namespace {

constexpr std::array<std::uint8_t, 8> kMark{'Z', 'K', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kHeaderBytes = kMark.size() + 2;
constexpr std::size_t kRecordHeaderBytes = 4 + 2;

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Starts at the highest byte and shifts it up as lower ones join: 2C 01 gives 1, then 1 * 256 + 44
// = 300.
std::uint32_t GetLittleEndian(const std::uint8_t* in, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// The entries are left empty, so a bad record late in a file also discards the good ones before
// it.
LoadedReplay Problem(std::string text) { return {{}, std::move(text)}; }

}  // namespace

std::unique_ptr<ReplayWriter> ReplayWriter::Create(const std::string& path, std::string& problem) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    problem = "cannot write the replay " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::vector<std::uint8_t> header(kMark.begin(), kMark.end());
  PutLittleEndian(header, kReplayVersion, 2);
  // The flush brings out a write error that buffering would hide, while Create can still report
  // it.
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size() ||
      std::fflush(file) != 0) {
    problem = "cannot write the replay " + path + ": " + std::strerror(errno);
    std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<ReplayWriter>(new ReplayWriter(file));
}

ReplayWriter::~ReplayWriter() { std::fclose(file_); }

bool ReplayWriter::Append(std::uint32_t atMs, const Message& message) {
  // A failed write may have left part of a record, and anything after it would be read from the
  // wrong place.
  if (failed_) return false;
  const std::vector<std::uint8_t> bytes = Encode(message);
  std::vector<std::uint8_t> record;
  PutLittleEndian(record, atMs, 4);
  PutLittleEndian(record, static_cast<std::uint32_t>(bytes.size()), 2);
  record.insert(record.end(), bytes.begin(), bytes.end());
  failed_ = std::fwrite(record.data(), 1, record.size(), file_) != record.size() ||
            std::fflush(file_) != 0;
  return !failed_;
}

LoadedReplay ParseReplay(const std::vector<std::uint8_t>& bytes) {
  // The size is checked first, because std::equal reads eight bytes without looking for the end.
  if (bytes.size() < kHeaderBytes || !std::equal(kMark.begin(), kMark.end(), bytes.begin())) {
    return Problem("not a replay of this game");
  }
  const std::uint32_t version = GetLittleEndian(bytes.data() + kMark.size(), 2);
  if (version != kReplayVersion) {
    return Problem("a replay of version " + std::to_string(version) + ", this copy plays " +
                   std::to_string(kReplayVersion));
  }
  LoadedReplay replay;
  std::size_t at = kHeaderBytes;
  std::uint32_t lastMs = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < kRecordHeaderBytes) return Problem("the replay is cut short");
    const std::size_t recordAt = at;
    const std::uint32_t atMs = GetLittleEndian(bytes.data() + at, 4);
    const std::size_t size = GetLittleEndian(bytes.data() + at + 4, 2);
    at += kRecordHeaderBytes;
    // Compared with what remains, not by adding to the offset, so nothing can wrap: the check
    // above keeps at within the size.
    if (size > bytes.size() - at) return Problem("the replay is cut short");
    const auto message = Decode(std::span(bytes.data() + at, size));
    if (!message) {
      return Problem("the replay is damaged at byte " + std::to_string(recordAt));
    }
    // Equal times pass, as several messages can share a millisecond.
    if (atMs < lastMs) return Problem("the replay's times go back at byte " + std::to_string(recordAt));
    lastMs = atMs;
    replay.entries.push_back({atMs, *message});
    // A first record with a 5-byte message starts at 10, its message at 16, and the next record at
    // 21.
    at += size;
  }
  return replay;
}

LoadedReplay ReadReplay(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return Problem("cannot read the replay " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk;
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    if (bytes.size() + got > kLargestReplayBytes) {
      std::fclose(file);
      return Problem("the replay " + path + " is too large");
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // fread gives 0 both at the end and on an error; only the stream can tell which, so it is asked
  // before it is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Problem("cannot read the replay " + path);
  LoadedReplay replay = ParseReplay(bytes);
  if (!replay.problem.empty()) replay.problem = path + ": " + replay.problem;
  return replay;
}

}  // namespace zelkomi::net
