#pragma once

#include <string>

#include "settings/SettingsFile.h"

namespace zelkomi::settings {

// The two folders the settings may live in, UTF-8, each ending in '/'.
struct SettingsFolders {
  std::string program;  // the program's own folder: a build tree or a portable copy; empty when
                        // it could not be found
  std::string user;     // the user's own folder for this game; empty when there is none
};

// Whether this process may keep its settings file in the folder: the file there opens for
// writing, or, when there is none (or it is no regular file), a new file could be made there.
bool SettingsWritableIn(const std::string& folder);

// The run's starting point. Where the program's folder is writable its settings file is the
// one, as always. Where it is not (an installed copy), the user's folder holds the file; while
// it has none yet, a record stored in the program's folder is the starting point, read here
// and never written. Without a program folder the user's folder holds the file, said in one
// line on standard error.
LoadedSettings LoadSettings(const SettingsFolders& folders);

}  // namespace zelkomi::settings
