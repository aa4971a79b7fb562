/*
 * Checks which of three places is taken as the media folder: the program's own folder, a data
 * folder beside it, or an absolute one. The fixture makes all three, empty, under a temporary
 * root; a test puts files into some of them and compares MediaFolder's answer with the folder it
 * expects. Paths pass as UTF-8 text, and the answer ends in a slash. The last test looks at the
 * configured paths instead and touches no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/MediaFolder.h"
#include "platform/music/Music.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::platform {
namespace {

using testsupport::PathFromUtf8;
using testsupport::TempFolder;
using testsupport::Utf8;

// A program folder and an installed data folder beside it, as `cmake --install` lays them out,
// under a folder whose name needs UTF-8; and an absolute data folder elsewhere.
class MediaFolderTest : public ::testing::Test {
 protected:
  MediaFolderTest() {
    std::filesystem::create_directories(program_);
    std::filesystem::create_directories(besideProgram_);
    std::filesystem::create_directories(absolute_);
  }

  // Three arbitrary bytes are enough: a file counts by its name, not by what it holds.
  static void Put(const std::filesystem::path& folder, std::string_view name) {
    testsupport::WriteBytes(folder / PathFromUtf8(std::string(name)), {1, 2, 3});
  }
  std::string Found() const {
    return MediaFolder(Utf8(program_) + "/", {"../share/zelkomi", absoluteText_});
  }
  static std::string AsFolder(const std::filesystem::path& path) { return Utf8(path) + "/"; }

  // Declared before the paths: members are initialised in the order of declaration, and each path
  // below starts from this root.
  TempFolder root_;
  const std::filesystem::path prefix_ = root_.Path() / PathFromUtf8("ゲーム");
  const std::filesystem::path program_ = prefix_ / "bin";
  const std::filesystem::path besideProgram_ = prefix_ / "share" / "zelkomi";
  const std::filesystem::path absolute_ = root_.Path() / "usr" / "share" / "zelkomi";
  const std::string absoluteText_ = Utf8(absolute_);
};

TEST_F(MediaFolderTest, TheProgramsOwnFolderComesFirst) {
  // With both files in all three folders, only the order of the search can decide.
  for (const auto& folder : {program_, besideProgram_, absolute_}) {
    Put(folder, kMusicFileName);
    Put(folder, kBlastFileName);
  }
  EXPECT_EQ(Found(), AsFolder(program_));
}

TEST_F(MediaFolderTest, EitherFileMakesAFolderTheMediaFolder) {
  for (const std::string_view name : {kMusicFileName, kBlastFileName}) {
    TempFolder folder;
    testsupport::WriteBytes(folder.Path() / PathFromUtf8(std::string(name)), {1});
    EXPECT_EQ(MediaFolder(folder.AsAppFolder(), {"../share/zelkomi", absoluteText_}),
              folder.AsAppFolder())
        << name;
  }
}

TEST_F(MediaFolderTest, AnInstalledCopyFindsTheDataFolderBesideItsProgramFolder) {
  Put(besideProgram_, kMusicFileName);
  Put(absolute_, kMusicFileName);
  // The relative entry leads to bin/../share/zelkomi, yet the expected text has no "..", so the
  // answer must come back with it resolved.
  EXPECT_EQ(Found(), AsFolder(besideProgram_));
}

TEST_F(MediaFolderTest, AProgramCopiedAwayFromItsInstallationFindsTheInstalledFolder) {
  Put(absolute_, kBlastFileName);
  EXPECT_EQ(Found(), AsFolder(absolute_));
}

TEST_F(MediaFolderTest, WithoutMediaAnywhereItIsTheProgramsFolder) {
  // A file of another name, or a folder named like a media file, is no media.
  Put(besideProgram_, "FOSK.MID");
  std::filesystem::create_directory(absolute_ / PathFromUtf8(std::string(kMusicFileName)));
  EXPECT_EQ(Found(), AsFolder(program_));
}

TEST(ConfiguredInstalledMedia, IsTheGamesDataFolderSeenFromTheProgramAndAbsolute) {
  const InstalledMedia installed = ConfiguredInstalledMedia();
  const std::filesystem::path fromProgram{std::string(installed.fromProgramFolder)};
  const std::filesystem::path absolute{std::string(installed.absolute)};
  EXPECT_TRUE(fromProgram.is_relative()) << fromProgram;
  // filename() is empty for a path that ends in a slash, so neither configured path may end in
  // one.
  EXPECT_EQ(fromProgram.filename(), "zelkomi");
  EXPECT_TRUE(absolute.is_absolute()) << absolute;
  EXPECT_EQ(absolute.filename(), "zelkomi");
}

}  // namespace
}  // namespace zelkomi::platform
