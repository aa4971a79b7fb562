/*
 * Checks how the command line is parsed and how the usage, help, version and no-display texts
 * read. Most tests are tables: a loop hands each row's arguments to the function under test and
 * compares the result with the row's expected values. Error messages are compared whole, so a
 * change of wording in the program needs the same change here. The expectations do not stop a
 * loop, so one run reports every row that fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/CommandLine.h"
#include "ui/ToolkitStart.h"

namespace zelkomi::ui {
namespace {

// A row for the tests that look only at the action and the message; an accepted command line has
// an empty problem.
struct CommandLineCase {
  // The arguments alone, without the program's name in front.
  std::vector<std::string> arguments;
  CommandLineAction action;
  std::string problem;
};

// Of --help and --version the first one given wins, but a bad argument after it still turns the
// whole line into Misuse. The message names the first offender: "-platform offscreen" complains of
// '-platform', not of 'offscreen'. Whatever starts with a dash is called an unknown option, even a
// lone "-"; other words are unexpected arguments.
TEST(ParseCommandLine, AnswersTheOptionsAndRefusesEverythingElse) {
  using enum CommandLineAction;
  const std::vector<CommandLineCase> cases{
      {{}, Play, ""},
      {{"--help"}, ShowHelp, ""},
      {{"-h"}, ShowHelp, ""},
      {{"--version"}, ShowVersion, ""},
      {{"--version", "--help"}, ShowVersion, ""},
      {{"--help", "--version"}, ShowHelp, ""},
      {{"--bogus"}, Misuse, "unknown option '--bogus'"},
      {{"-platform", "offscreen"}, Misuse, "unknown option '-platform'"},
      {{"--help=x"}, Misuse, "unknown option '--help=x'"},
      {{"-"}, Misuse, "unknown option '-'"},
      {{"Fosk.INI"}, Misuse, "unexpected argument 'Fosk.INI'"},
      {{"--help", "extra"}, Misuse, "unexpected argument 'extra'"},
      {{"--version", "-x"}, Misuse, "unknown option '-x'"},
      {{""}, Misuse, "unexpected argument ''"},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLineRequest request = ParseCommandLine(c.arguments);
    // No row here picks an opponent, so the choice must stay at its default, even on refused
    // lines.
    EXPECT_EQ(request.opponent, game::OpponentChoice{});
    std::string shown;
    // The brackets show where each argument begins and ends in a failure message: one argument "a
    // b" prints as [a b], two as [a] [b].
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.problem, c.problem) << shown;
  }
}

// The optionals are empty when their option was not given. There is no action column, since each
// of these rows must be accepted as Play.
struct NetworkCase {
  std::vector<std::string> arguments;
  std::optional<std::uint16_t> hostPort;
  std::optional<net::HostAddress> join;
  std::string recordPath;
  std::string replayPath;
};

// Without a port, both --host and --join fall back to 47613. The port after --host is optional, so
// in "--host --record game.rep" the next option is not mistaken for one. --record goes with
// hosting, with joining and with a game at one keyboard.
TEST(ParseCommandLine, TakesTheNetworkGameItsRecordingAndAReplay) {
  const std::vector<NetworkCase> cases{
      {{"--host"}, 47613, std::nullopt, "", ""},
      {{"--host", "5000"}, 5000, std::nullopt, "", ""},
      {{"--host", "--record", "game.rep"}, 47613, std::nullopt, "game.rep", ""},
      {{"--join", "127.0.0.1"}, std::nullopt, net::HostAddress{"127.0.0.1", 47613}, "", ""},
      {{"--join", "box.lan:6000", "--record", "r"}, std::nullopt, net::HostAddress{"box.lan", 6000}, "r", ""},
      {{"--record", "solo.rep"}, std::nullopt, std::nullopt, "solo.rep", ""},
      {{"--replay", "game.rep"}, std::nullopt, std::nullopt, "", "game.rep"},
  };
  for (const NetworkCase& c : cases) {
    const CommandLineRequest request = ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    // The parser's own message is added so that a wrongly refused row says why.
    EXPECT_EQ(request.action, CommandLineAction::Play) << shown << ": " << request.problem;
    EXPECT_EQ(request.hostPort, c.hostPort) << shown;
    EXPECT_EQ(request.join, c.join) << shown;
    EXPECT_EQ(request.recordPath, c.recordPath) << shown;
    EXPECT_EQ(request.replayPath, c.replayPath) << shown;
  }
}

// 0 and 65536 lie just outside the port range on either side. A plain word after --host is taken
// as its port, so "http" is a bad port and not an unexpected argument. An option standing where a
// value belongs counts as a missing value: "--join --host" complains that --join has none. The
// --computer conflict is tried with that option both before and after the network one.
TEST(ParseCommandLine, RefusesABadPortAddressOrPairing) {
  using enum CommandLineAction;
  const std::vector<CommandLineCase> cases{
      {{"--host", "0"}, Misuse, "bad port '0': a number of 1 to 65535"},
      {{"--host", "65536"}, Misuse, "bad port '65536': a number of 1 to 65535"},
      {{"--host", "http"}, Misuse, "bad port 'http': a number of 1 to 65535"},
      {{"--join"}, Misuse, "'--join' needs HOST[:PORT]"},
      {{"--join", "--host"}, Misuse, "'--join' needs HOST[:PORT]"},
      {{"--join", "a b"}, Misuse,
       "bad address 'a b': a host name or IPv4 address, then :PORT if wanted"},
      {{"--join", "host:99999"}, Misuse,
       "bad address 'host:99999': a host name or IPv4 address, then :PORT if wanted"},
      {{"--record"}, Misuse, "'--record' needs a FILE"},
      {{"--replay", ""}, Misuse, "'--replay' needs a FILE"},
      {{"--host", "--join", "h"}, Misuse, "'--host' and '--join' exclude each other"},
      {{"--replay", "r", "--host"}, Misuse, "'--replay' goes alone"},
      {{"--replay", "r", "--record", "s"}, Misuse, "'--replay' goes alone"},
      {{"--computer", "black", "--host"}, Misuse,
       "'--computer' plays at this keyboard, not with '--host', '--join' or '--replay'"},
      {{"--join", "h", "--computer", "white"}, Misuse,
       "'--computer' plays at this keyboard, not with '--host', '--join' or '--replay'"},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLineRequest request = ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.problem, c.problem) << shown;
  }
}

// A row with the expected seat and level; on Misuse rows the opponent column is not compared.
struct OpponentCase {
  std::vector<std::string> arguments;
  CommandLineAction action;
  game::OpponentChoice opponent;
  std::string problem;
};

// A seat without --level plays at Normal, and --level alone leaves the seat empty. The two options
// work in either order, with "=" or as separate arguments. When --computer is repeated the last
// one counts, so black then white gives White. Values are case-sensitive, and option names must
// match exactly: "--computers" is unknown, not a longer form of --computer.
TEST(ParseCommandLine, TakesTheComputersSeatAndLevel) {
  using enum CommandLineAction;
  using game::OpponentLevel;
  using game::Player;
  const std::vector<OpponentCase> cases{
      {{"--computer", "black"}, Play, {Player::Black, OpponentLevel::Normal}, ""},
      {{"--computer", "white"}, Play, {Player::White, OpponentLevel::Normal}, ""},
      {{"--computer=white", "--level", "hard"}, Play, {Player::White, OpponentLevel::Hard}, ""},
      {{"--level=easy", "--computer", "black"}, Play, {Player::Black, OpponentLevel::Easy}, ""},
      {{"--level", "hard"}, Play, {std::nullopt, OpponentLevel::Hard}, ""},
      {{"--computer", "black", "--computer", "white"},
       Play,
       {Player::White, OpponentLevel::Normal},
       ""},
      {{"--computer", "black", "--help"}, ShowHelp, {Player::Black, OpponentLevel::Normal}, ""},
      {{"--computer", "red"}, Misuse, {}, "unknown value 'red' for --computer (white or black)"},
      {{"--computer", "Black"},
       Misuse,
       {},
       "unknown value 'Black' for --computer (white or black)"},
      {{"--computer="}, Misuse, {}, "unknown value '' for --computer (white or black)"},
      {{"--level", "expert"},
       Misuse,
       {},
       "unknown value 'expert' for --level (easy, normal or hard)"},
      {{"--computer"}, Misuse, {}, "option '--computer' needs a value (white or black)"},
      {{"--computer", "black", "--level"},
       Misuse,
       {},
       "option '--level' needs a value (easy, normal or hard)"},
      {{"--computers", "black"}, Misuse, {}, "unknown option '--computers'"},
  };
  for (const OpponentCase& c : cases) {
    const CommandLineRequest request = ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.problem, c.problem) << shown;
    // A refused line promises nothing about the opponent, so only accepted rows and --help check
    // it.
    if (c.action != Misuse) {
      EXPECT_EQ(request.opponent, c.opponent) << shown;
    }
  }
}

TEST(CommandLineTexts, NameTheOptionsAndTheVersion) {
  EXPECT_EQ(UsageText(),
            "Usage: zelkomi [--computer white|black] [--level easy|normal|hard] [--record FILE]\n"
            "       zelkomi [--host [PORT] | --join HOST[:PORT]] [--record FILE]\n"
            "       zelkomi --replay FILE\n"
            "       zelkomi --help | --version\n");
  // The help must open with the very same usage text; beyond that only the pieces listed below are
  // looked for, which leaves its other wording free. The number 47613 is among them because the
  // help has to tell the default port.
  EXPECT_TRUE(HelpText().starts_with(UsageText()));
  for (const char* option :
       {"--version", "--help", "--computer white|black", "--level easy|normal|hard",
        "--host [PORT]", "--join HOST[:PORT]", "--record FILE", "--replay FILE", "47613"}) {
    EXPECT_NE(HelpText().find(option), std::string::npos) << option;
  }
  EXPECT_EQ(VersionText(), std::string("zelkomi ") + ZELKOMI_TEST_VERSION + "\n");
}

// The three inputs as C strings, where a null pointer means that the value is not set.
struct NoDisplayCase {
  const char* display;
  const char* waylandDisplay;
  const char* platform;
  std::string expected;
};

// A named platform is blamed first, with the display variables in brackets after it. With no
// platform named, a set variable gives "no answer from the display", and none set gives "no
// display". When both variables are set, both are shown, DISPLAY first.
TEST(NoDisplayText, SaysWhyInOneLine) {
  const std::string start = "cannot open the game's window: ";
  const std::vector<NoDisplayCase> cases{
      {nullptr, nullptr, nullptr, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {"", "", "", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {":99", nullptr, nullptr, "no answer from the display (DISPLAY=:99)"},
      {nullptr, "wayland-1", nullptr, "no answer from the display (WAYLAND_DISPLAY=wayland-1)"},
      {":0", "wayland-0", nullptr,
       "no answer from the display (DISPLAY=:0) (WAYLAND_DISPLAY=wayland-0)"},
      {nullptr, nullptr, "xcb",
       "the display platform \"xcb\" did not start (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
      {":1", nullptr, "wayland;xcb",
       "the display platform \"wayland;xcb\" did not start (DISPLAY=:1)"},
  };
  for (const NoDisplayCase& c : cases) {
    const std::string text = NoDisplayText(c.display, c.waylandDisplay, c.platform);
    EXPECT_EQ(text, start + c.expected);
    EXPECT_EQ(text.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace zelkomi::ui
