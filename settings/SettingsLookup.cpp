#include "settings/SettingsLookup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/files/Folder.h"

namespace zelkomi::settings {

namespace {

bool IsSettingsFileName(std::string_view name) {
  constexpr std::string_view lookupName = "fosk.ini";
  const auto lowerAscii = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(name, lookupName, {}, lowerAscii);
}

}  // namespace

std::optional<FoundSettingsFile> FindSettingsFile(int folder) {
  const std::optional<std::vector<std::string>> names = files::FolderNames(folder);
  if (!names) return std::nullopt;
  std::vector<FoundSettingsFile> found;
  for (const std::string& name : *names) {
    struct stat status {};
    // A symbolic link is found as itself, never as what it leads to.
    if (!IsSettingsFileName(name) ||
        ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(status.st_mode))
      continue;
    found.push_back({name, S_ISREG(status.st_mode)});
  }
  if (found.empty()) return std::nullopt;
  // A case-sensitive folder may hold several spellings; pick one the same way every time.
  const auto order = [](const FoundSettingsFile& file) {
    return std::tuple(!file.regular, file.name != kSettingsFileName, file.name);
  };
  return std::ranges::min(found, {}, order);
}

}  // namespace zelkomi::settings
