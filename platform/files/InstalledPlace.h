#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkomi::files {

// Where an installed copy of the game keeps some of its files: seen from the program's
// folder (so a copy moved with its folders still finds them) and as the absolute path the
// build was configured to install them to.
struct InstalledPlace {
  std::string_view fromProgramFolder;
  std::string_view absolute;
};

// The folders to look in, in order, each ending in '/': the program's own (a build tree, a
// portable folder), the installed place seen from it, then the installed place's absolute
// path. Without a program folder only the absolute path is left.
std::vector<std::string> PlacesToLook(const std::optional<std::string>& programFolder,
                                      const InstalledPlace& installed);

// The first of the folders that holds a regular file (or a link to one) under any of the
// names; looked at without opening anything, at any depth. Nothing when none does.
std::optional<std::string> FirstFolderHolding(const std::vector<std::string>& folders,
                                              std::initializer_list<std::string_view> names);

}  // namespace zelkomi::files
