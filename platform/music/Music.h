#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelkomi::platform {

inline constexpr std::string_view kMusicAlias = "midifile";
inline constexpr std::string_view kMusicFileName = "fosk.mid";
inline constexpr std::string_view kBlastFileName = "Fosk.WAV";

// Length of the reply buffer of a status query.
inline constexpr std::size_t kStatusReplyLength = 256;

// Where the music operations send their command texts: MciSendString, or a recorder in tests.
using MciSender =
    std::function<int(std::string_view command, char* reply, std::size_t replyLength)>;

// How long the piece under an alias plays on before the device reports it stopped; nothing
// when nothing plays under that alias since a start, or the device cannot tell.
using TimeLeftQuery =
    std::function<std::optional<std::chrono::milliseconds>(std::string_view alias)>;

// The music operations. Each builds one command text and sends it; results are not looked at.
// Beside them, the device is asked how long the piece has left, so a watch can wait for its
// end instead of asking for its status over and over.
class MusicCommands {
 public:
  explicit MusicCommands(MciSender send, TimeLeftQuery timeLeft = {});

  void Open(std::string_view path, std::string_view alias) const;
  void PlayFromStart(std::string_view alias) const;
  void Stop(std::string_view alias) const;
  void Close(std::string_view alias) const;
  // The whole reply buffer as text: the mode word followed by NULs, only NULs on failure.
  std::string StatusMode(std::string_view alias) const;
  // True when the device reports "stopped" (in any case); false also when the query failed.
  bool IsStopped(std::string_view alias) const;
  std::optional<std::chrono::milliseconds> TimeLeft(std::string_view alias) const;

  // When the music watch is to fire next, from what the device says the piece has left: at its
  // end, so the game can start it again; nothing when the watch is to rest (no piece plays
  // since a start). A piece that has played out fires the watch at once when it was just
  // started or the watch just set; after the watch has fired it looks again a moment later,
  // for the piece ran out between the game's look and this one. At most what a timer can wait.
  enum class WatchMoment { Set, Fired };
  static constexpr std::chrono::milliseconds kLookAgainAfterPlayedOut{20};
  std::optional<std::chrono::milliseconds> NextWatch(std::string_view alias,
                                                     WatchMoment moment) const;

 private:
  MciSender send_;
  TimeLeftQuery timeLeft_;
};

// What the real music device has left to play of the piece under an alias.
std::optional<std::chrono::milliseconds> MusicTimeLeft(std::string_view alias);

// The same operations through the real music device (MciSendString).
MusicCommands MusicDevice();

}  // namespace zelkomi::platform
