#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelkomi::platform {

enum class MciVerb { Open, Play, Stop, Close, Status };

// One command of the music device, taken apart. `path` is set for Open only.
struct MciRequest {
  MciVerb verb = MciVerb::Open;
  std::string alias;
  std::string path;
  friend bool operator==(const MciRequest&, const MciRequest&) = default;
};

// Understands exactly the five command shapes the game sends:
//   open "PATH" type sequencer alias "ALIAS"    play "ALIAS" from 0    stop "ALIAS"
//   close "ALIAS"    status "ALIAS" mode
// An alias is never empty and holds no quotation mark. The path comes from outside (the
// program's folder) and may hold anything but a NUL, quotation marks and the words of the
// command included: the open command is read from both ends, so whatever lies between its
// opening `open "` and its last `" type sequencer alias "` is the path.
std::optional<MciRequest> ParseMciCommand(std::string_view command);

}  // namespace zelkomi::platform
