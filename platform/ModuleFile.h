#pragma once

#include <filesystem>
#include <string_view>

namespace zelkomi::platform {

// Where one of the game's modules lies: beside the executable (a build tree, a portable
// folder), else where an installed copy keeps them, seen from the program's folder first, so
// a moved installation still finds it, then where the build was configured to install them.
// Failing all, the place beside the executable, which a problem line then names.
std::filesystem::path ModulePath(std::string_view fileName);

}  // namespace zelkomi::platform
