#include "ui/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics/Problem.h"

namespace zelkomi::ui {

namespace {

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
  for (const std::string& argument : arguments) {
    CommandLineAction asked;
    if (argument == "--help" || argument == "-h") {
      asked = CommandLineAction::ShowHelp;
    } else if (argument == "--version") {
      asked = CommandLineAction::ShowVersion;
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

std::string UsageText() { return "Usage: zelkomi [--help | --version]\n"; }

std::string HelpText() {
  return UsageText() +
         "\n"
         "Zelkomi, a two-player arcade game for one keyboard. White walks with the cursor keys,\n"
         "Black with keypad 8, 4, 6 and 2; F2 starts, pauses and resumes a game.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n";
}

std::string VersionText() { return std::string("zelkomi ") + ZELKOMI_VERSION + "\n"; }

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  const CommandLineRequest request =
      ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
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
