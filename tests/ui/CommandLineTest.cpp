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
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.problem, c.problem) << shown;
  }
}

TEST(CommandLineTexts, NameTheOptionsAndTheVersion) {
  EXPECT_EQ(UsageText(), "Usage: zelkomi [--help | --version]\n");
  EXPECT_TRUE(HelpText().starts_with(UsageText()));
  EXPECT_NE(HelpText().find("--version"), std::string::npos);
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
