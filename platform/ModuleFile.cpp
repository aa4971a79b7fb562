/*
 * Builds three candidate paths from the running program's own location and two build-time folders,
 * and returns the first that names a regular file.
 */
#include "platform/ModuleFile.h"

namespace zelkomi::platform {

std::filesystem::path ModulePath(std::string_view fileName) {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the search starts from the working directory.
  const std::filesystem::path programFolder = error ? "." : executable.parent_path();
  const std::filesystem::path candidates[] = {
      programFolder / fileName,
      programFolder / ZELKOMI_MODULES_FROM_PROGRAM_FOLDER / fileName,
      std::filesystem::path(ZELKOMI_INSTALLED_MODULE_FOLDER) / fileName,
  };
  for (const auto& candidate : candidates) {
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return candidates[0];
}

}  // namespace zelkomi::platform
