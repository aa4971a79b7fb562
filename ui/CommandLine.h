#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/OpponentLevel.h"
#include "platform/net/NetAddress.h"

namespace zelkomi::ui {

// What the command line asks of the program: besides the help and the version, who plays
// whom at this keyboard, a game over the network, its recording, or a replay. The toolkit's
// own settings come from its environment variables (QT_QPA_PLATFORM, ...).
enum class CommandLineAction { Play, ShowHelp, ShowVersion, Misuse };

struct CommandLineRequest {
  CommandLineAction action = CommandLineAction::Play;
  // With Misuse: what was wrong, as one line without its end.
  std::string problem;
  // The computer's seat and level, if asked for; two players at the keyboard if not.
  game::OpponentChoice opponent;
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

std::vector<std::string> ArgumentsOf(int argc, char** argv);

// Answers the command line before anything else starts: prints the help or the version and
// returns 0, or reports a misuse with the usage on standard error and returns 2. Returns
// nothing when the game is to be played, as the request asks.
std::optional<int> AnswerCommandLine(const CommandLineRequest& request);

}  // namespace zelkomi::ui
