#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/CommandLine.h"
#include "ui/ToolkitStart.h"

namespace zelkomi::ui {
namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;
  CommandLineAction action;
  std::string problem;
};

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
    EXPECT_EQ(request.opponent, game::OpponentChoice{});
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.problem, c.problem) << shown;
  }
}

struct OpponentCase {
  std::vector<std::string> arguments;
  CommandLineAction action;
  game::OpponentChoice opponent;
  std::string problem;
};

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
    if (c.action != Misuse) EXPECT_EQ(request.opponent, c.opponent) << shown;
  }
}

TEST(CommandLineTexts, NameTheOptionsAndTheVersion) {
  EXPECT_EQ(UsageText(),
            "Usage: zelkomi [--computer white|black] [--level easy|normal|hard]\n"
            "       zelkomi --help | --version\n");
  EXPECT_TRUE(HelpText().starts_with(UsageText()));
  for (const char* option :
       {"--version", "--help", "--computer white|black", "--level easy|normal|hard"}) {
    EXPECT_NE(HelpText().find(option), std::string::npos) << option;
  }
  EXPECT_EQ(VersionText(), std::string("zelkomi ") + ZELKOMI_TEST_VERSION + "\n");
}

struct NoDisplayCase {
  const char* display;
  const char* waylandDisplay;
  const char* platform;
  std::string expected;
};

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
