#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelkomi::settings {

// The name a new settings file gets; an existing one may be spelt in any mix of case.
inline constexpr std::string_view kSettingsFileName = "Fosk.INI";

struct FoundSettingsFile {
  std::string name;
  bool regular = false;  // as the folder showed it; opening it tells for sure
};

// The settings file of an open folder: an entry named "Fosk.ini" in any mix of case that is
// not a folder; a symbolic link is such an entry, whatever it leads to, and no regular file. Regular files come first; of several,
// "Fosk.INI" itself, else the first name in sorted order. A folder that cannot be listed holds
// nothing.
std::optional<FoundSettingsFile> FindSettingsFile(int folder);

}  // namespace zelkomi::settings
