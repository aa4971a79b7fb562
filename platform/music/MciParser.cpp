/*
 * Takes commands apart by comparing them with fixed texts byte for byte, so another letter case or
 * an extra space is refused. Open has its own path because it carries two values; the other verbs
 * share a table of start and end texts. Views into the caller's text are used until the request
 * copies them.
 */
#include "platform/music/MciParser.h"

namespace zelkomi::platform {
namespace {

constexpr std::string_view kOpenStart = "open \"";
constexpr std::string_view kOpenMiddle = "\" type sequencer alias \"";

struct AliasCommand {
  MciVerb verb;
  std::string_view start;
  std::string_view end;
};

constexpr AliasCommand kAliasCommands[] = {
    {MciVerb::Play, "play \"", "\" from 0"},
    {MciVerb::Stop, "stop \"", "\""},
    {MciVerb::Close, "close \"", "\""},
    {MciVerb::Status, "status \"", "\" mode"},
};

// The length 2 is spelled out because a view made from the literal alone would stop at the NUL and
// search for the quotation mark only.
bool IsValidAlias(std::string_view alias) {
  return !alias.empty() && alias.find_first_of(std::string_view("\"\0", 2)) == alias.npos;
}

// The text between `start` and `end` when `command` is exactly start + text + end.
std::optional<std::string_view> Between(std::string_view command, std::string_view start,
                                        std::string_view end) {
  // The length test keeps one quotation mark from serving as both start and end: `stop "` has 6
  // bytes where 7 are needed, and the subtraction below would wrap around.
  if (command.size() < start.size() + end.size() || !command.starts_with(start) ||
      !command.ends_with(end)) {
    return std::nullopt;
  }
  return command.substr(start.size(), command.size() - start.size() - end.size());
}

std::optional<MciRequest> ParseOpen(std::string_view command) {
  const auto inner = Between(command, kOpenStart, "\"");
  if (!inner) return std::nullopt;
  // Searched from the right: a path may hold this text, but a valid alias cannot, as it has no
  // quotation mark.
  const std::size_t middle = inner->rfind(kOpenMiddle);
  if (middle == inner->npos) return std::nullopt;
  const std::string_view path = inner->substr(0, middle);
  const std::string_view alias = inner->substr(middle + kOpenMiddle.size());
  // A NUL would cut the path short when it reaches the file system: another file.
  if (path.empty() || path.find('\0') != path.npos || !IsValidAlias(alias)) {
    return std::nullopt;
  }
  return MciRequest{MciVerb::Open, std::string(alias), std::string(path)};
}

}  // namespace

std::optional<MciRequest> ParseMciCommand(std::string_view command) {
  if (command.starts_with(kOpenStart)) return ParseOpen(command);
  for (const AliasCommand& shape : kAliasCommands) {
    const auto alias = Between(command, shape.start, shape.end);
    if (alias && IsValidAlias(*alias)) return MciRequest{shape.verb, std::string(*alias), {}};
  }
  return std::nullopt;
}

}  // namespace zelkomi::platform
