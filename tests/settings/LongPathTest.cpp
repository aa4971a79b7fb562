#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/SettingsPlace.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::settings {
namespace {

using testing::BytesOf;
using testing::kDefaultFileBytes;
using testing::kDistinctBytes;
using testing::kDistinctRecord;
using testing::kPlayedRecord;
using testsupport::Bytes;
using testsupport::CapturedStderr;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// A folder nested so deep that its path, as the program holds it (ending in '/'), is exactly
// the given length: made and visited one name at a time, as no single call takes such a path.
class DeepFolder {
 public:
  DeepFolder(const TempFolder& base, std::size_t length) : base_(base.Path()) {
    path_ = base.AsAppFolder();
    constexpr std::size_t kLongestName = 200;
    while (path_.size() < length) {
      // Each name with its '/'; the last one takes what is left, and never less than one.
      const std::size_t left = length - path_.size();
      const std::size_t nameLength =
          left <= kLongestName + 1 ? left - 1 : std::min(kLongestName, left - 3);
      names_.push_back(std::string(nameLength, 'd'));
      path_ += names_.back() + "/";
    }
    Inside([] {}, /*make=*/true);
  }

  const std::string& Path() const { return path_; }

  // Runs the action with the current folder set to the deep one, then goes back.
  void Inside(const std::function<void()>& action, bool make = false) const {
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(back, 0);
    ASSERT_EQ(::chdir(base_.c_str()), 0);
    for (const std::string& name : names_) {
      if (make) {
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
      }
      ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    action();
    ASSERT_EQ(::fchdir(back), 0);
    ::close(back);
  }

  Bytes ReadFile(const std::string& name) const {
    Bytes bytes;
    Inside([&] { bytes = ReadBytes(name); });
    return bytes;
  }

 private:
  std::filesystem::path base_;
  std::vector<std::string> names_;
  std::string path_;
};

class LongFolderPath : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongFolderPath, LoadsAndSavesTheSettings) {
  TempFolder base;
  const DeepFolder folder(base, GetParam());
  ASSERT_EQ(folder.Path().size(), GetParam());
  CapturedStderr stderrText;

  EXPECT_TRUE(SaveSettings(kPlayedRecord, ReadSettingsFile(folder.Path())));
  EXPECT_EQ(folder.ReadFile("Fosk.INI"), BytesOf(kPlayedRecord));

  folder.Inside([] { WriteBytes("Fosk.INI", kDistinctBytes); });
  const LoadedSettings loaded = LoadSettings({folder.Path(), base.AsAppFolder() + "user/"});
  EXPECT_EQ(loaded.folder, folder.Path()) << "a deep folder is as writable as any";
  EXPECT_EQ(loaded.state, StoredState::Whole);
  EXPECT_EQ(loaded.record, kDistinctRecord);
  EXPECT_EQ(stderrText.Text(), "");
}

TEST_P(LongFolderPath, GetsTheUsersFolderMadeWhenFirstNeeded) {
  TempFolder base;
  const DeepFolder folder(base, GetParam());
  LoadedSettings start = ReadSettingsFile(folder.Path() + "config/zelkomi/");
  start.makeFolder = true;

  EXPECT_TRUE(SaveSettings(kDefaultSettings, start));
  Bytes saved;
  folder.Inside([&] { saved = ReadBytes("config/zelkomi/Fosk.INI"); });
  EXPECT_EQ(saved, kDefaultFileBytes);
}

// From the length where folder and name no longer fit in one path (4,096 bytes with its
// end), to far beyond what a single call takes.
INSTANTIATE_TEST_SUITE_P(Lengths, LongFolderPath,
                         ::testing::Values(std::size_t{PATH_MAX} - 8, std::size_t{PATH_MAX} + 1,
                                           std::size_t{3 * PATH_MAX}));

}  // namespace
}  // namespace zelkomi::settings
