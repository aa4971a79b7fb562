/*
 * Puts music operations into quoted MCI command texts, hands them to whatever sender the object
 * was built with, and passes over the result codes. Only a status query brings a reply back, and
 * IsStopped reads its first word. How long a piece has left comes by a second path, the time
 * query, which NextWatch turns into the wait for the next look at the music. MusicDevice joins
 * both paths to the real device.
 */
#include "platform/music/Music.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/music/MciCommand.h"
#include "platform/music/Sequencer.h"

namespace zelkomi::platform {
namespace {

// The quotes keep a path with spaces one word of the command.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

char LowerAscii(char letter) {
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

}  // namespace

MusicCommands::MusicCommands(MciSender send, TimeLeftQuery timeLeft)
    : send_(std::move(send)), timeLeft_(std::move(timeLeft)) {}

void MusicCommands::Open(std::string_view path, std::string_view alias) const {
  send_("open " + Quoted(path) + " type sequencer alias " + Quoted(alias), nullptr, 0);
}

void MusicCommands::PlayFromStart(std::string_view alias) const {
  send_("play " + Quoted(alias) + " from 0", nullptr, 0);
}

void MusicCommands::Stop(std::string_view alias) const {
  send_("stop " + Quoted(alias), nullptr, 0);
}

void MusicCommands::Close(std::string_view alias) const {
  send_("close " + Quoted(alias), nullptr, 0);
}

std::string MusicCommands::StatusMode(std::string_view alias) const {
  std::string reply(kStatusReplyLength, '\0');
  send_("status " + Quoted(alias) + " mode", reply.data(), reply.size());
  return reply;
}

bool MusicCommands::IsStopped(std::string_view alias) const {
  // The reply is a whole buffer padded with NULs, so only its first seven letters, the length of
  // "stopped", are compared.
  std::string head = StatusMode(alias).substr(0, 7);
  std::transform(head.begin(), head.end(), head.begin(), LowerAscii);
  return head == "stopped";
}

std::optional<std::chrono::milliseconds> MusicCommands::TimeLeft(std::string_view alias) const {
  return timeLeft_ ? timeLeft_(alias) : std::nullopt;
}

std::optional<std::chrono::milliseconds> MusicCommands::NextWatch(std::string_view alias,
                                                                  WatchMoment moment) const {
  const auto left = TimeLeft(alias);
  if (!left) return std::nullopt;
  // Played out after the game's look found it still playing: the next look, a moment later,
  // finds it stopped and starts it again.
  if (left->count() == 0 && moment == WatchMoment::Fired) return kLookAgainAfterPlayedOut;
  // Zero passes through here when the watch was just set, and so fires at once. The cap is
  // 2147483647 ms, nearly 25 days.
  return std::min(*left, std::chrono::milliseconds(std::numeric_limits<int>::max()));
}

std::optional<std::chrono::milliseconds> MusicTimeLeft(std::string_view alias) {
  return sequencer::TimeLeft(alias);
}

MusicCommands MusicDevice() { return MusicCommands(MciSendString, MusicTimeLeft); }

}  // namespace zelkomi::platform
