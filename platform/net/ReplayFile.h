#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Message.h"

namespace zelkomi::net {

// A replay: "ZKREPLAY", a two-byte version, then one record for each of the game's inputs
// (moves, F2) and each of its view calls, as they happened: the milliseconds since the
// recording began (4 bytes), the message's size (2 bytes) and the message as the network
// carries it, unnumbered. The version goes up with every change of a message's form.
inline constexpr std::uint16_t kReplayVersion = 2;

struct ReplayEntry {
  std::uint32_t atMs = 0;
  Message message;
  friend bool operator==(const ReplayEntry&, const ReplayEntry&) = default;
};

// Writes a replay as the game goes, each record flushed at once, so that a copy that dies
// leaves what it had played.
class ReplayWriter {
 public:
  // A writer on a new file at the path, or nothing with the reason in problem.
  static std::unique_ptr<ReplayWriter> Create(const std::string& path, std::string& problem);
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // False once a write has failed (a full disk): the rest is not written.
  bool Append(std::uint32_t atMs, const Message& message);

 private:
  explicit ReplayWriter(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  bool failed_ = false;
};

struct LoadedReplay {
  std::vector<ReplayEntry> entries;
  // Empty when the whole file was read; else why it cannot be played, as one line.
  std::string problem;
};

// The largest replay read: hours of play, far below what memory allows.
inline constexpr std::uintmax_t kLargestReplayBytes = 64u << 20;

// The whole replay at the path, checked: its mark and version, every record whole and well
// formed, the times never going back.
LoadedReplay ReadReplay(const std::string& path);
// The same for bytes already in memory.
LoadedReplay ParseReplay(const std::vector<std::uint8_t>& bytes);

}  // namespace zelkomi::net
