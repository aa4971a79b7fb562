#include "settings/SettingsPlace.h"

#include <fcntl.h>

#include <optional>

#include "settings/Folder.h"
#include "settings/SettingsLookup.h"

namespace zelkomi::settings {

bool SettingsWritableIn(const std::string& folder) {
  const Descriptor folderFd = OpenFolder(folder);
  if (!folderFd) return false;
  const std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  // Opening the file for writing changes nothing and tells for sure, for root as for anyone
  // (a read-only mount, a file marked immutable).
  if (found && found->regular)
    return static_cast<bool>(OpenRegularFile(folderFd.Get(), found->name, O_WRONLY).file);
  return FolderTakesNewFiles(folderFd.Get());
}

LoadedSettings LoadSettings(const SettingsFolders& folders) {
  if (folders.user.empty() || SettingsWritableIn(folders.program))
    return ReadSettingsFile(folders.program);

  LoadedSettings own = ReadSettingsFile(folders.user);
  own.makeFolder = true;
  if (own.state == StoredState::Absent) {
    const LoadedSettings stored = ReadSettingsFile(folders.program);
    if (stored.state == StoredState::Whole) own.record = stored.record;
  }
  return own;
}

}  // namespace zelkomi::settings
