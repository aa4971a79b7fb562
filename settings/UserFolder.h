#pragma once

#include <string>

namespace zelkomi::settings {

// The user's own folder for the game's settings, for a copy whose own folder is not writable
// (an installed one): "zelkomi" in the user's configuration folder, in UTF-8 and ending in '/'.
// That is $XDG_CONFIG_HOME, else ~/.config, as the XDG rules have it: a relative
// XDG_CONFIG_HOME (or HOME) is ignored, as it would name a different folder from each start
// folder. Empty when the user has no home folder at all.
std::string UserSettingsFolder();

}  // namespace zelkomi::settings
