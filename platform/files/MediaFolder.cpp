/*
 * Chooses the folder for the music and blast sound by searching the installed places for either
 * file, then tidies the path of the one chosen.
 */
#include "platform/files/MediaFolder.h"

#include <filesystem>

#include "platform/files/Utf8Path.h"
#include "platform/music/Music.h"

namespace zelkomi::platform {

namespace {

std::string FolderText(const std::string& folder) {
  // Folds ".." by text alone, without asking the file system: "/opt/game/../share/" becomes
  // "/opt/share/".
  return files::WithTrailingSeparator(
      files::Utf8FromPath(files::PathFromUtf8(folder).lexically_normal()), '/');
}

}  // namespace

InstalledMedia ConfiguredInstalledMedia() {
  return {ZELKOMI_MEDIA_FROM_PROGRAM_FOLDER, ZELKOMI_INSTALLED_MEDIA_FOLDER};
}

std::string MediaFolder(const std::optional<std::string>& programFolder,
                        const InstalledMedia& installed) {
  const std::vector<std::string> places = files::PlacesToLook(programFolder, installed);
  if (const auto found = files::FirstFolderHolding(places, {kMusicFileName, kBlastFileName}))
    return FolderText(*found);
  // Neither file was found: with no program folder and no absolute path there is no place to name
  // either, and the result is empty.
  return places.empty() ? std::string() : FolderText(places.front());
}

std::string MediaFolder(const std::optional<std::string>& programFolder) {
  return MediaFolder(programFolder, ConfiguredInstalledMedia());
}

}  // namespace zelkomi::platform
