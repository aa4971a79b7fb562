#pragma once

#include <string>
#include <string_view>

namespace zelkomi::files {

// One of the game's modules, opened as its media are: looked for beside the executable (a
// build tree, a portable folder), else where an installed copy keeps its modules, seen from
// the program's folder first (so a moved installation still finds them), then where the
// build was configured to install them. Only a regular file is loaded, opened without waiting
// (a named pipe, a folder or a device under its name would hold the loader, and with it the
// game, for good), and the file checked is the file loaded, at any depth.
struct OpenedModule {
  void* library = nullptr;  // dlopen's handle; none when it could not be loaded
  std::string path;         // where it was looked for, for a problem line
  std::string problem;      // why it could not be loaded
};

OpenedModule OpenModule(std::string_view fileName);

}  // namespace zelkomi::files
