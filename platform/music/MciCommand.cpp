/*
 * Runs one command string: the parser turns the text into a request, a switch hands that to the
 * sequencer, and the outcome comes back as a number. Text the parser refuses never reaches the
 * sequencer.
 */
#include "platform/music/MciCommand.h"

#include <cstring>

#include "platform/music/MciParser.h"
#include "platform/music/Sequencer.h"

namespace zelkomi::platform {
namespace {

MciError WriteReply(std::string_view word, char* reply, std::size_t replyLength) {
  // The NUL needs a byte of its own: "playing" has 7 letters, so a buffer of 7 is refused and one
  // of 8 will do.
  if (reply == nullptr || replyLength < word.size() + 1) return MciError::ReplyTooSmall;
  std::memcpy(reply, word.data(), word.size());
  reply[word.size()] = '\0';
  return MciError::None;
}

MciError ReportStatus(std::string_view alias, char* reply, std::size_t replyLength) {
  const auto mode = sequencer::Status(alias);
  // The alias is checked before the buffer, so an unknown alias is reported as such even when the
  // reply would not fit.
  if (!mode) return MciError::UnknownAlias;
  return WriteReply(*mode == sequencer::Mode::Playing ? "playing" : "stopped", reply, replyLength);
}

MciError Execute(const MciRequest& request, char* reply, std::size_t replyLength) {
  switch (request.verb) {
    case MciVerb::Open: return sequencer::Open(request.path, request.alias);
    case MciVerb::Play: return sequencer::PlayFromStart(request.alias);
    case MciVerb::Stop: return sequencer::Stop(request.alias);
    case MciVerb::Close: return sequencer::Close(request.alias);
    case MciVerb::Status: return ReportStatus(request.alias, reply, replyLength);
  }
  return MciError::UnrecognisedCommand;
}

}  // namespace

int MciSendString(std::string_view command, char* reply, std::size_t replyLength) {
  const auto request = ParseMciCommand(command);
  const MciError error =
      request ? Execute(*request, reply, replyLength) : MciError::UnrecognisedCommand;
  return static_cast<int>(error);
}

}  // namespace zelkomi::platform
