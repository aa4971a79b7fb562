#include "ui/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics/Problem.h"

namespace zelkomi::ui {

namespace {

CommandLineRequest Misuse(std::string problem) {
  CommandLineRequest request;
  request.action = CommandLineAction::Misuse;
  request.problem = std::move(problem);
  return request;
}

// 0 once the text is out; 1 and a line on standard error when it could not be written (a
// full disk, a closed output). `what` names the text in that line.
int PrintedOut(const std::string& text, const char* what) {
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  if (std::fflush(stdout) == 0 && written) return 0;
  const int error = errno;
  diagnostics::ReportProblem(std::string("cannot write the ") + what + " to standard output" +
                             (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  return 1;
}

}  // namespace

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool valueFollows = i + 1 < arguments.size() && !arguments[i + 1].starts_with('-');
    CommandLineAction asked = CommandLineAction::Play;
    if (argument == "--help" || argument == "-h") {
      asked = CommandLineAction::ShowHelp;
    } else if (argument == "--version") {
      asked = CommandLineAction::ShowVersion;
    } else if (argument == "--host") {
      request.hostPort = net::kDefaultPort;
      if (valueFollows) {
        const std::string& port = arguments[++i];
        request.hostPort = net::ParsePort(port);
        if (!request.hostPort) {
          return Misuse("bad port '" + port + "': a number of 1 to 65535");
        }
      }
    } else if (argument == "--join") {
      if (!valueFollows) return Misuse("'--join' needs HOST[:PORT]");
      const std::string& address = arguments[++i];
      request.join = net::ParseHostAddress(address);
      if (!request.join) {
        return Misuse("bad address '" + address +
                      "': a host name or IPv4 address, then :PORT if wanted");
      }
    } else if (argument == "--record" || argument == "--replay") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return Misuse("'" + argument + "' needs a FILE");
      }
      (argument == "--record" ? request.recordPath : request.replayPath) = arguments[++i];
    } else if (argument.starts_with('-')) {
      return Misuse("unknown option '" + argument + "'");
    } else {
      return Misuse("unexpected argument '" + argument + "'");
    }
    // The first of the options given is answered; the rest are only checked.
    if (request.action == CommandLineAction::Play) request.action = asked;
  }
  if (request.hostPort && request.join) {
    return Misuse("'--host' and '--join' exclude each other");
  }
  if (!request.replayPath.empty() && (request.hostPort || request.join || !request.recordPath.empty())) {
    return Misuse("'--replay' goes alone");
  }
  return request;
}

std::string UsageText() {
  return "Usage: zelkomi [--help | --version]\n"
         "       zelkomi [--host [PORT] | --join HOST[:PORT]] [--record FILE]\n"
         "       zelkomi --replay FILE\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "Zelkomi, a two-player arcade game for one keyboard. White walks with the cursor keys,\n"
         "Black with keypad 8, 4, 6 and 2; F2 starts, pauses and resumes a game.\n"
         "\n"
         "\n"
         "Two machines play one game: the host runs it and plays White, the joined copy plays\n"
         "Black with its cursor keys or keypad, and shows the host's game.\n"
         "\n"
         "  -h, --help              print this help and exit\n"
         "      --version           print the version and exit\n"
         "      --host [PORT]       wait for a player on UDP port PORT (default 47613)\n"
         "      --join HOST[:PORT]  join the game of the host at HOST (IPv4, port 47613)\n"
         "      --record FILE       write the game's inputs and view calls into FILE\n"
         "      --replay FILE       play a recorded game again (nothing is counted)\n";
}

std::string VersionText() { return std::string("zelkomi ") + ZELKOMI_VERSION + "\n"; }

std::optional<int> AnswerCommandLine(int argc, char** argv, CommandLineRequest& request) {
  request = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (request.action) {
    case CommandLineAction::Play: return std::nullopt;
    case CommandLineAction::ShowHelp: return PrintedOut(HelpText(), "help");
    case CommandLineAction::ShowVersion: return PrintedOut(VersionText(), "version");
    case CommandLineAction::Misuse:
      diagnostics::ReportProblem(request.problem);
      std::fputs((UsageText() + "Try 'zelkomi --help' for more.\n").c_str(), stderr);
      return 2;
  }
  return std::nullopt;
}

}  // namespace zelkomi::ui
