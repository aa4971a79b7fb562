#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetAddress.h"

namespace zelkomi::ui {

// What the command line asks of the program: besides the help and the version, a game over
// the network, its recording, or a replay. The toolkit's own settings come from its
// environment variables (QT_QPA_PLATFORM, ...).
enum class CommandLineAction { Play, ShowHelp, ShowVersion, Misuse };

struct CommandLineRequest {
  CommandLineAction action = CommandLineAction::Play;
  // With Misuse: what was wrong, as one line without its end.
  std::string problem;
  // --host [PORT]: wait for a player on this UDP port.
  std::optional<std::uint16_t> hostPort;
  // --join HOST[:PORT]: join the host there.
  std::optional<net::HostAddress> join;
  // --record FILE: the game's inputs and view calls into FILE as they happen.
  std::string recordPath;
  // --replay FILE: the recorded game played again in the window.
  std::string replayPath;
};

// The arguments after the program's name.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments);

// The texts the options print, each ending in a line end.
std::string UsageText();
std::string HelpText();
std::string VersionText();

// Answers the command line before anything else starts: prints the help or the version and
// returns 0, or reports a misuse with the usage on standard error and returns 2. Returns
// nothing when the game is to be played, as the request asks.
std::optional<int> AnswerCommandLine(int argc, char** argv, CommandLineRequest& request);

}  // namespace zelkomi::ui
