/*
 * Lists the folders an installed file may lie in, in order of preference, then walks such a list
 * and returns the first folder that holds one of the wanted files.
 */
#include "platform/files/InstalledPlace.h"

#include <sys/stat.h>

#include "platform/files/Folder.h"
#include "platform/files/Utf8Path.h"

namespace zelkomi::files {

std::vector<std::string> PlacesToLook(const std::optional<std::string>& programFolder,
                                      const InstalledPlace& installed) {
  std::vector<std::string> folders;
  if (programFolder && !programFolder->empty()) {
    const std::string program = WithTrailingSeparator(*programFolder, '/');
    folders.push_back(program);
    // From "/opt/game" and "../share" this makes "/opt/game/../share/"; the ".." stays in the
    // text.
    if (!installed.fromProgramFolder.empty())
      folders.push_back(WithTrailingSeparator(program + std::string(installed.fromProgramFolder), '/'));
  }
  if (!installed.absolute.empty())
    folders.push_back(WithTrailingSeparator(std::string(installed.absolute), '/'));
  return folders;
}

std::optional<std::string> FirstFolderHolding(const std::vector<std::string>& folders,
                                              std::initializer_list<std::string_view> names) {
  for (const std::string& folder : folders) {
    const Descriptor opened = OpenFolder(folder);
    if (!opened) continue;
    // Folder order outranks name order: the second name in an earlier folder wins over the first
    // name in a later one.
    for (const std::string_view name : names) {
      struct stat status {};
      if (::fstatat(opened.Get(), std::string(name).c_str(), &status, 0) == 0 &&
          S_ISREG(status.st_mode))
        return folder;
    }
  }
  return std::nullopt;
}

}  // namespace zelkomi::files
