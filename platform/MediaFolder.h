#pragma once

#include <string>
#include <string_view>

namespace zelkomi::platform {

// Where an installed copy of the game keeps its music and blast sound: the data folder as
// seen from the program's folder (so a copy moved with its folders still finds it) and as
// the absolute path it was installed to.
struct InstalledMedia {
  std::string_view fromProgramFolder;
  std::string_view absolute;
};

// The folders this build was configured to install to.
InstalledMedia ConfiguredInstalledMedia();

// The folder the music and the blast sound are read from, in UTF-8 and ending in '/': the
// program's own folder when either file lies there (a build tree, a portable folder), else
// the installed data folder, seen from the program's folder first. When no folder holds
// them it is the program's own folder, where the missing files only silence the game.
std::string MediaFolder(const std::string& programFolder, const InstalledMedia& installed);
std::string MediaFolder(const std::string& programFolder);

}  // namespace zelkomi::platform
