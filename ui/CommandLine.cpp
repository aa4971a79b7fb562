#include "ui/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "diagnostics/Problem.h"

namespace zelkomi::ui {

namespace {

// 0 once the text is out, 1 when it could not be written (a full disk, a closed output).
int PrintedOut(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

constexpr std::string_view kComputerOption = "--computer";
constexpr std::string_view kLevelOption = "--level";

// The option an argument names when it is one that takes a value, alone or with "=value".
std::optional<std::string> ValuedOption(const std::string& argument) {
  for (const std::string_view option : {kComputerOption, kLevelOption}) {
    if (argument == option || argument.starts_with(std::string(option) + "=")) {
      return std::string(option);
    }
  }
  return std::nullopt;
}

std::string_view ValuesOf(const std::string& option) {
  return option == kComputerOption ? "white or black" : "easy, normal or hard";
}

constexpr std::array<std::pair<std::string_view, game::Player>, 2> kColours{
    {{"white", game::Player::White}, {"black", game::Player::Black}}};
constexpr std::array<std::pair<std::string_view, game::OpponentLevel>, 3> kLevels{
    {{"easy", game::OpponentLevel::Easy},
     {"normal", game::OpponentLevel::Normal},
     {"hard", game::OpponentLevel::Hard}}};

// Sets what the option's value names; false for a value it does not know.
bool TakeValue(const std::string& option, const std::string& value, game::OpponentChoice& choice) {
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

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    CommandLineAction asked = CommandLineAction::Play;
    if (argument == "--help" || argument == "-h") {
      asked = CommandLineAction::ShowHelp;
    } else if (argument == "--version") {
      asked = CommandLineAction::ShowVersion;
    } else if (const auto option = ValuedOption(argument)) {
      // The value follows, as the next argument or after '='.
      std::string value;
      if (argument.size() > option->size()) {
        value = argument.substr(option->size() + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return {CommandLineAction::Misuse,
                "option '" + *option + "' needs a value (" + std::string(ValuesOf(*option)) + ")"};
      }
      if (!TakeValue(*option, value, request.opponent)) {
        return {CommandLineAction::Misuse, "unknown value '" + value + "' for " + *option + " (" +
                                               std::string(ValuesOf(*option)) + ")"};
      }
    } else if (argument.starts_with('-')) {
      return {CommandLineAction::Misuse, "unknown option '" + argument + "'"};
    } else {
      return {CommandLineAction::Misuse, "unexpected argument '" + argument + "'"};
    }
    // The first of the options given is answered; the rest are only checked.
    if (request.action == CommandLineAction::Play) request.action = asked;
  }
  return request;
}

std::string UsageText() {
  return "Usage: zelkomi [--computer white|black] [--level easy|normal|hard]\n"
         "       zelkomi --help | --version\n";
}

std::string HelpText() {
  return UsageText() +
         "\n"
         "Zelkomi, a two-player arcade game for one keyboard. White walks with the cursor keys,\n"
         "Black with keypad 8, 4, 6 and 2; F2 starts, pauses and resumes a game.\n"
         "\n"
         "      --computer white|black      the computer plays that colour; its keys and pad\n"
         "                                  move nobody (without it: two players)\n"
         "      --level easy|normal|hard    how well the computer plays (normal if not given)\n"
         "  -h, --help                      print this help and exit\n"
         "      --version                   print the version and exit\n";
}

std::string VersionText() { return std::string("zelkomi ") + ZELKOMI_VERSION + "\n"; }

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<int> AnswerCommandLine(const CommandLineRequest& request) {
  switch (request.action) {
    case CommandLineAction::Play: return std::nullopt;
    case CommandLineAction::ShowHelp: return PrintedOut(HelpText());
    case CommandLineAction::ShowVersion: return PrintedOut(VersionText());
    case CommandLineAction::Misuse:
      diagnostics::ReportProblem(request.problem);
      std::fputs((UsageText() + "Try 'zelkomi --help' for more.\n").c_str(), stderr);
      return 2;
  }
  return std::nullopt;
}

}  // namespace zelkomi::ui
