/*
 * Checks which folder the settings go to for given values of XDG_CONFIG_HOME and HOME. Each table
 * row sets both variables through scoped objects, asks for the folder and compares, and the old
 * values return before the next row. The environment belongs to the whole process, so the rows
 * must run one after another.
 */
#include "settings/UserFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zelkomi::settings {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// Asks the user database and not HOME, so the answer holds whatever a row sets; empty when there
// is no entry.
std::string HomeOfThisUser() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

struct FolderCase {
  // nullopt leaves the variable unset, while "" sets it to an empty value.
  std::optional<std::string> configHome;
  std::optional<std::string> home;
  std::string expected;  // "@" stands for the home the user database names
};

TEST(UserSettingsFolder, FollowsTheXdgRulesAndIgnoresRelativeFolders) {
  const std::vector<FolderCase> cases{
      {"/xdg/config", "/home/player", "/xdg/config/zelkomi/"},
      {"/xdg/config/", "/home/player", "/xdg/config/zelkomi/"},
      {"/ゲーム/設定", "/home/player", "/ゲーム/設定/zelkomi/"},
      {std::nullopt, "/home/player", "/home/player/.config/zelkomi/"},
      {"", "/home/player/", "/home/player/.config/zelkomi/"},
      // Relative: it would name another folder from each start folder.
      {"config", "/home/player", "/home/player/.config/zelkomi/"},
      {"./config", "/home/player", "/home/player/.config/zelkomi/"},
      {"../config", "/home/player", "/home/player/.config/zelkomi/"},
      {"config", "home", "@/.config/zelkomi/"},
      {std::nullopt, std::nullopt, "@/.config/zelkomi/"},
  };
  const std::string home = HomeOfThisUser();
  ASSERT_FALSE(home.empty());
  for (const FolderCase& c : cases) {
    const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
    const ScopedVariable homeVariable("HOME", c.home);
    std::string expected = c.expected;
    // A home of "/" is dropped, since "/" + "/.config/zelkomi/" would begin with two slashes.
    if (expected.starts_with('@')) expected = (home == "/" ? "" : home) + expected.substr(1);
    EXPECT_EQ(UserSettingsFolder(), expected)
        << "XDG_CONFIG_HOME=" << c.configHome.value_or("(unset)")
        << " HOME=" << c.home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace zelkomi::settings
