#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/music/MciParser.h"

// Two properties of the music command parser:
// - any text is understood or refused, and a command it understands is exactly the text that
//   its parts make again;
// - the input up to its first NUL, as the path of an open command (with the rest, less its
//   quotation marks and NULs, as the alias), comes back whole, whatever it holds.

namespace {

using zelkomi::platform::MciRequest;
using zelkomi::platform::MciVerb;

std::string OpenCommand(std::string_view path, std::string_view alias) {
  return "open \"" + std::string(path) + "\" type sequencer alias \"" + std::string(alias) + "\"";
}

std::string CommandOf(const MciRequest& request) {
  const std::string quoted = "\"" + request.alias + "\"";
  switch (request.verb) {
    case MciVerb::Open: return OpenCommand(request.path, request.alias);
    case MciVerb::Play: return "play " + quoted + " from 0";
    case MciVerb::Stop: return "stop " + quoted;
    case MciVerb::Close: return "close " + quoted;
    case MciVerb::Status: return "status " + quoted + " mode";
  }
  zelkomi::fuzz::Broken("a verb of no command");
}

void AnyTextIsReadExactly(std::string_view text) {
  const auto request = zelkomi::platform::ParseMciCommand(text);
  if (!request) return;
  zelkomi::fuzz::Require(CommandOf(*request) == text,
                         "\"" + std::string(text) + "\" read as \"" + CommandOf(*request) + "\"");
}

void AnyPathReachesTheOpenWhole(std::string_view input) {
  const std::size_t end = input.find('\0');
  const std::string_view path = input.substr(0, end);
  // The program's music file has a name, so an empty path is no path.
  if (path.empty()) return;
  std::string alias;
  if (end != input.npos) {
    for (const char c : input.substr(end + 1)) {
      if (c != '"' && c != '\0') alias += c;
    }
  }
  if (alias.empty()) alias = "midifile";

  const auto request = zelkomi::platform::ParseMciCommand(OpenCommand(path, alias));
  zelkomi::fuzz::Require(request.has_value(), "the open of \"" + std::string(path) + "\" refused");
  zelkomi::fuzz::Require(request->verb == MciVerb::Open, "an open read as another command");
  zelkomi::fuzz::Require(request->path == path, "the path \"" + std::string(path) +
                                                    "\" read as \"" + request->path + "\"");
  zelkomi::fuzz::Require(request->alias == alias,
                         "the alias \"" + alias + "\" read as \"" + request->alias + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  AnyTextIsReadExactly(input);
  AnyPathReachesTheOpenWhole(input);
  return 0;
}
