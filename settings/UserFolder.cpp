/*
 * Builds the settings folder's path as text, without creating the folder. XDG_CONFIG_HOME is tried
 * first, then HOME, then the user database; an empty string passes the search on to the next.
 */
#include "settings/UserFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files/Utf8Path.h"

namespace zelkomi::settings {

namespace {

// Unset, empty and relative values all come back empty.
std::string AbsoluteVariable(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// The home folder the user database names, when HOME does not.
std::string HomeOfUser() {
  std::vector<char> buffer(16 * 1024);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return {};
  // pw_dir points into buffer, so the returned string must copy it before buffer goes.
  return found->pw_dir;
}

}  // namespace

std::string UserSettingsFolder() {
  std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (config.empty()) {
    std::string home = AbsoluteVariable("HOME");
    if (home.empty()) home = HomeOfUser();
    if (home.empty()) return {};
    config = files::WithTrailingSeparator(home, '/') + ".config";
  }
  return files::WithTrailingSeparator(config, '/') + "zelkomi/";
}

}  // namespace zelkomi::settings
