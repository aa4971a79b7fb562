/*
 * Checks the conversions between UTF-8 strings and paths, and the lookup of the running program's
 * own folder. The folder test relies on the closing separator that the first test pins down for
 * plain strings. The current folder belongs to the whole process, so the test that changes it also
 * puts it back.
 */
#include "settings/AppFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace zelkomi::settings {
namespace {

struct SeparatorCase {
  std::string path;
  char separator;
  std::string expected;
};

// Only the end of the path counts: "/usr/games//" keeps both slashes, and the empty path becomes
// "/".
TEST(WithTrailingSeparator, AppendsOneSeparatorUnlessThereIsOne) {
  const std::vector<SeparatorCase> cases{
      {"", '/', "/"},
      {"/", '/', "/"},
      {"/usr/games", '/', "/usr/games/"},
      {"/usr/games/", '/', "/usr/games/"},
      {"/usr/games//", '/', "/usr/games//"},
      {"C:\\Games", '/', "C:\\Games/"},
      {"/home/ゲーム 置き場", '/', "/home/ゲーム 置き場/"},
      {"a", ':', "a:"},
  };
  for (const SeparatorCase& c : cases)
    EXPECT_EQ(WithTrailingSeparator(c.path, c.separator), c.expected) << '"' << c.path << '"';
}

// Where the build put this test executable, told by CMake.
const std::filesystem::path kTestExecutableFolder{ZELKOMI_TEST_EXECUTABLE_FOLDER};

TEST(AppFolder, IsTheFolderOfTheRunningExecutableWhateverTheCurrentFolder) {
  testsupport::TempFolder elsewhere;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Path());
  const std::string appFolder = AppFolder();
  // Put back before the first assertion, because a failing ASSERT_FALSE returns from the test at
  // once.
  std::filesystem::current_path(before);

  ASSERT_FALSE(appFolder.empty());
  EXPECT_EQ(appFolder.back(), '/');
  // Both sides are made canonical, so links and the closing '/' make no difference.
  EXPECT_EQ(std::filesystem::canonical(PathFromUtf8(appFolder)),
            std::filesystem::canonical(kTestExecutableFolder));
}

TEST(Utf8Path, KeepsTheBytesOfJapaneseNamesBothWays) {
  const std::string name = "ゲーム 設定";
  EXPECT_EQ(PathFromUtf8(name).native(), name);
  EXPECT_EQ(Utf8FromPath(std::filesystem::path(name)), name);
}

}  // namespace
}  // namespace zelkomi::settings
