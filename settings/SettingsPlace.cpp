#include "settings/SettingsPlace.h"

#include <fcntl.h>

#include <optional>

#include "diagnostics/Problem.h"
#include "platform/files/Folder.h"
#include "settings/SettingsLookup.h"

namespace zelkomi::settings {

namespace {

LoadedSettings UsersOwn(const std::string& user) {
  // Never the current folder for want of one.
  if (user.empty()) return {};
  LoadedSettings own = ReadSettingsFile(user);
  own.makeFolder = true;
  return own;
}

}  // namespace

bool SettingsWritableIn(const std::string& folder) {
  const files::Descriptor folderFd = files::OpenFolder(folder);
  if (!folderFd) return false;
  const std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  // Opening the file for writing changes nothing and tells for sure, for root as for anyone
  // (a read-only mount, a file marked immutable).
  if (found && found->regular)
    return static_cast<bool>(
        files::OpenRegularFile(folderFd.Get(), found->name, O_WRONLY, files::Links::Refuse)
            .file);
  return files::FolderTakesNewFiles(folderFd.Get());
}

LoadedSettings LoadSettings(const SettingsFolders& folders) {
  if (folders.program.empty()) {
    diagnostics::ReportProblem(
        "the program's own folder could not be found: " +
        (folders.user.empty() ? std::string("the settings are not kept")
                              : "the settings are kept in \"" + folders.user + "\""));
    return UsersOwn(folders.user);
  }
  if (folders.user.empty() || SettingsWritableIn(folders.program))
    return ReadSettingsFile(folders.program);

  LoadedSettings own = UsersOwn(folders.user);
  if (own.state == StoredState::Absent) {
    const LoadedSettings stored = ReadSettingsFile(folders.program);
    if (stored.state == StoredState::Whole) own.record = stored.record;
  }
  return own;
}

}  // namespace zelkomi::settings
