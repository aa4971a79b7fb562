#pragma once

#include <optional>
#include <string>

#include "platform/files/InstalledPlace.h"

namespace zelkomi::platform {

// Where an installed copy of the game keeps its music and blast sound.
using InstalledMedia = files::InstalledPlace;

// The folders this build was configured to install to.
InstalledMedia ConfiguredInstalledMedia();

// The folder the music and the blast sound are read from, in UTF-8 and ending in '/': the
// program's own folder when either file lies there (a build tree, a portable folder), else
// the installed data folder, seen from the program's folder first. When no folder holds
// them it is the program's own folder (the installed one when the program's folder is
// unknown), where the missing files only silence the game.
std::string MediaFolder(const std::optional<std::string>& programFolder,
                        const InstalledMedia& installed);
std::string MediaFolder(const std::optional<std::string>& programFolder);

}  // namespace zelkomi::platform
