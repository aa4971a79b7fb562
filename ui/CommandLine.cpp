/*
 * Turns the program's arguments into one request and answers those requests that need no game.
 * ArgumentsOf drops the program name, ParseCommandLine reads the rest from left to right and then
 * checks which options go together, and AnswerCommandLine prints what was asked or lets play go
 * on. Parsing itself prints nothing: a mistake travels inside the request, as an action with its
 * text, until it is answered.
 */
#include "ui/CommandLine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "diagnostics/Problem.h"

namespace zelkomi::ui {

namespace {

// Starts from a fresh request, so nothing read before the mistake is carried along, not even an
// earlier --help.
CommandLineRequest Misuse(std::string problem) {
  CommandLineRequest request;
  request.action = CommandLineAction::Misuse;
  request.problem = std::move(problem);
  return request;
}

// 0 once the text is out; 1 and a line on standard error when it could not be written (a
// full disk, a closed output). `what` names the text in that line.
int PrintedOut(const std::string& text, const char* what) {
  // Cleared first, so that a value found after a failure stems from these calls and not from older
  // work.
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  // The flush stands first in the condition so that it runs even after a failed fputs. It is
  // needed because buffered text may meet a full disk only when it is flushed.
  if (std::fflush(stdout) == 0 && written) return 0;
  // Copied at once, since building the message below may itself change errno. If it is 0, the
  // message goes out without a reason.
  const int error = errno;
  diagnostics::ReportProblem(std::string("cannot write the ") + what + " to standard output" +
                             (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  return 1;
}

constexpr std::string_view kComputerOption = "--computer";
constexpr std::string_view kLevelOption = "--level";

// The option an argument names when it is one that takes a value, alone or with "=value".
std::optional<std::string> ValuedOption(const std::string& argument) {
  // The '=' is part of the comparison, so "--level=hard" yields "--level", while "--levels" yields
  // nothing and ends as an unknown option.
  for (const std::string_view option : {kComputerOption, kLevelOption}) {
    if (argument == option || argument.starts_with(std::string(option) + "=")) {
      return std::string(option);
    }
  }
  return std::nullopt;
}

// Expects a name that ValuedOption returned; whatever is not --computer gets the level words.
// These words are written by hand and must follow the two tables below.
std::string_view ValuesOf(const std::string& option) {
  return option == kComputerOption ? "white or black" : "easy, normal or hard";
}

constexpr std::array<std::pair<std::string_view, game::Player>, 2> kColours{
    {{"white", game::Player::White}, {"black", game::Player::Black}}};
// A new row needs the count raised with it. A count raised alone would leave a row with an empty
// name, which "--level=" would then match.
constexpr std::array<std::pair<std::string_view, game::OpponentLevel>, 3> kLevels{
    {{"easy", game::OpponentLevel::Easy},
     {"normal", game::OpponentLevel::Normal},
     {"hard", game::OpponentLevel::Hard}}};

// Sets what the option's value names; false for a value it does not know.
bool TakeValue(const std::string& option, const std::string& value, game::OpponentChoice& choice) {
  // Names are compared whole and by case, so "White" is refused. On false the choice is left as it
  // was.
  if (option == kComputerOption) {
    const auto colour = std::ranges::find(kColours, value, &decltype(kColours)::value_type::first);
    if (colour == kColours.end()) return false;
    choice.computer = colour->second;
    return true;
  }
  const auto level = std::ranges::find(kLevels, value, &decltype(kLevels)::value_type::first);
  if (level == kLevels.end()) return false;
  choice.level = level->second;
  return true;
}

}  // namespace

// Stops at the first mistake and returns it in place of the request. An option given twice keeps
// its last value: "--level easy --level hard" plays hard.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Used by --host and --join, where an argument with a leading '-' counts as the next option
    // and not as a value.
    const bool valueFollows = i + 1 < arguments.size() && !arguments[i + 1].starts_with('-');
    CommandLineAction asked = CommandLineAction::Play;
    if (argument == "--help" || argument == "-h") {
      asked = CommandLineAction::ShowHelp;
    } else if (argument == "--version") {
      asked = CommandLineAction::ShowVersion;
    } else if (const auto option = ValuedOption(argument)) {
      // The value follows, as the next argument or after '='.
      std::string value;
      // Longer than the bare name means "=value" is attached: for "--level=hard" the name has 7
      // characters, so the value starts at 8. "--level=" gives an empty value, which TakeValue
      // refuses.
      if (argument.size() > option->size()) {
        value = argument.substr(option->size() + 1);
      } else if (i + 1 < arguments.size()) {
        // Moving the index here keeps the loop from reading the value again as an argument of its
        // own. A leading '-' makes no difference: "--level --help" is an unknown value "--help".
        value = arguments[++i];
      } else {
        return Misuse("option '" + *option + "' needs a value (" + std::string(ValuesOf(*option)) +
                      ")");
      }
      if (!TakeValue(*option, value, request.opponent)) {
        return Misuse("unknown value '" + value + "' for " + *option + " (" +
                      std::string(ValuesOf(*option)) + ")");
      }
    } else if (argument == "--host") {
      // Stands when no port is given, as in "--host --record FILE". A following word without '-'
      // has to be a port, so "--host abc" is a mistake.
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
      // A file name may begin with '-', but it may not be empty, because the checks after the loop
      // read an empty path as an option not given.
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
  // Combinations are checked only after the loop, so the order of the options does not matter.
  // They are checked for --help and --version too.
  if (request.hostPort && request.join) {
    return Misuse("'--host' and '--join' exclude each other");
  }
  if (!request.replayPath.empty() &&
      (request.hostPort || request.join || !request.recordPath.empty())) {
    return Misuse("'--replay' goes alone");
  }
  // The computer takes a seat at this keyboard; over the network both seats are people's.
  if (request.opponent.computer &&
      (request.hostPort || request.join || !request.replayPath.empty())) {
    return Misuse("'--computer' plays at this keyboard, not with '--host', '--join' or '--replay'");
  }
  return request;
}

// Shared by the help and the answer to a mistake, so both show the same forms.
std::string UsageText() {
  return "Usage: zelkomi [--computer white|black] [--level easy|normal|hard] [--record FILE]\n"
         "       zelkomi [--host [PORT] | --join HOST[:PORT]] [--record FILE]\n"
         "       zelkomi --replay FILE\n"
         "       zelkomi --help | --version\n";
}

// Written by hand, apart from the usage lines: a change to the options, their values or the
// default port has to be repeated here.
std::string HelpText() {
  return UsageText() +
         "\n"
         "Zelkomi, a two-player arcade game for one keyboard. White walks with the cursor keys,\n"
         "Black with keypad 8, 4, 6 and 2; F2 starts, pauses and resumes a game. A player alone\n"
         "plays against the computer; two machines play one game: the host runs it and plays\n"
         "White, the joined copy plays Black with its cursor keys or keypad and shows the host's\n"
         "game.\n"
         "\n"
         "      --computer white|black      the computer plays that colour; its keys and pad\n"
         "                                  move nobody (without it: two players)\n"
         "      --level easy|normal|hard    how well the computer plays (normal if not given)\n"
         "      --host [PORT]               wait for a player on UDP port PORT (default 47613)\n"
         "      --join HOST[:PORT]          join the game of the host at HOST (IPv4, port 47613)\n"
         "      --record FILE               write the game's inputs and view calls into FILE\n"
         "      --replay FILE               play a recorded game again (nothing is counted)\n"
         "  -h, --help                      print this help and exit\n"
         "      --version                   print the version and exit\n";
}

std::string VersionText() { return std::string("zelkomi ") + ZELKOMI_VERSION + "\n"; }

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  // With argc at 0 there is no program name to skip, and both ends of the range meet in an empty
  // list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// No value means go on and play. A number means the request is dealt with: 0 for text printed, 1
// for text that could not be written, 2 for a mistake in the arguments.
std::optional<int> AnswerCommandLine(const CommandLineRequest& request) {
  switch (request.action) {
    case CommandLineAction::Play: return std::nullopt;
    case CommandLineAction::ShowHelp: return PrintedOut(HelpText(), "help");
    case CommandLineAction::ShowVersion: return PrintedOut(VersionText(), "version");
    case CommandLineAction::Misuse:
      diagnostics::ReportProblem(request.problem);
      // Goes to standard error, so that whoever reads the program's standard output does not get
      // the usage lines mixed in.
      std::fputs((UsageText() + "Try 'zelkomi --help' for more.\n").c_str(), stderr);
      return 2;
  }
  // Reached only by an action outside the cases above, which is then treated like Play.
  return std::nullopt;
}

}  // namespace zelkomi::ui
