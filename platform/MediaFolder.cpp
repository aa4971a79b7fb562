/*
 * Picks the first of three candidate folders that holds a media file, and returns it as normalised
 * UTF-8 text. Folders are tested afresh on each call.
 */
#include "platform/MediaFolder.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/Music.h"

namespace zelkomi::platform {

namespace {

std::filesystem::path FromUtf8(std::string_view utf8) {
  // The char8_t string makes the path constructor read the bytes as UTF-8, not as the native
  // narrow encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string FolderText(const std::filesystem::path& folder) {
  const std::u8string utf8 = folder.lexically_normal().u8string();
  std::string text(utf8.begin(), utf8.end());
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

bool HoldsMedia(const std::filesystem::path& folder) {
  // With an error code, a missing or unreadable folder counts as holding nothing instead of
  // throwing.
  std::error_code error;
  for (const std::string_view name : {kMusicFileName, kBlastFileName}) {
    if (std::filesystem::is_regular_file(folder / FromUtf8(name), error)) return true;
  }
  return false;
}

}  // namespace

InstalledMedia ConfiguredInstalledMedia() {
  return {ZELKOMI_MEDIA_FROM_PROGRAM_FOLDER, ZELKOMI_INSTALLED_MEDIA_FOLDER};
}

std::string MediaFolder(const std::string& programFolder, const InstalledMedia& installed) {
  const std::filesystem::path program = FromUtf8(programFolder);
  const std::array<std::filesystem::path, 3> candidates{
      program, program / FromUtf8(installed.fromProgramFolder), FromUtf8(installed.absolute)};
  for (const auto& folder : candidates) {
    // An empty path is skipped because joining a file name to it would search the current
    // directory.
    if (!folder.empty() && HoldsMedia(folder)) return FolderText(folder);
  }
  return FolderText(program);
}

std::string MediaFolder(const std::string& programFolder) {
  return MediaFolder(programFolder, ConfiguredInstalledMedia());
}

}  // namespace zelkomi::platform
