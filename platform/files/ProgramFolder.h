#pragma once

#include <optional>
#include <string>

namespace zelkomi::files {

// The folder that holds the running executable, in UTF-8 and ending in '/', at any depth.
// The kernel names the executable only while its path fits in one system call; beyond that
// it is found again from the name the program was started by (relative to the start folder,
// or through PATH), checked to be the very file that runs. Nothing when neither tells: the
// caller then never takes the current folder for it.
std::optional<std::string> ProgramFolder();

}  // namespace zelkomi::files
