#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/SettingsMerge.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::settings {
namespace {

using testing::BytesOf;
using testing::ExpectSaveFailureLine;
using testing::kPlayedRecord;
using testsupport::Bytes;
using testsupport::CapturedStderr;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

SettingsRecord With(SettingsRecord record, std::int16_t SettingsRecord::*field,
                    std::int16_t value) {
  record.*field = value;
  return record;
}

SettingsRecord WithKey(SettingsRecord record, std::size_t key, std::int16_t code) {
  record.keys[key] = code;
  return record;
}

struct MergeCase {
  const char* what;
  SettingsRecord stored;
  SettingsRecord start;
  SettingsRecord now;
  SettingsRecord expected;
};

TEST(MergeRun, KeepsWhatTheFileHoldsAndPutsThisRunsDoingsOnTop) {
  const SettingsRecord start = kPlayedRecord;  // wins 20 and 30
  // Another copy saved meanwhile: its own stock, key 0, and 5 + 6 more wins.
  SettingsRecord other = With(WithKey(start, 0, 90), &SettingsRecord::stock, 3);
  other.whiteWins = 25;
  other.blackWins = 36;
  const SettingsRecord cleared = kDefaultSettings;

  const std::vector<MergeCase> cases{
      {"nothing done here", other, start, start, other},
      {"a setting changed here", other, start, With(start, &SettingsRecord::timeLimit, 900),
       With(other, &SettingsRecord::timeLimit, 900)},
      {"the same setting changed in both: this run's", other, start,
       With(start, &SettingsRecord::stock, 30), With(other, &SettingsRecord::stock, 30)},
      {"another key changed here", other, start, WithKey(start, 7, 13), WithKey(other, 7, 13)},
      {"wins gained here add up", other, start,
       With(With(start, &SettingsRecord::whiteWins, 22), &SettingsRecord::blackWins, 31),
       With(With(other, &SettingsRecord::whiteWins, 27), &SettingsRecord::blackWins, 37)},
      {"the sum stops at the 16-bit limit", With(other, &SettingsRecord::whiteWins, 32760), start,
       With(start, &SettingsRecord::whiteWins, 30), With(other, &SettingsRecord::whiteWins, 32767)},
      {"a count at the limit stays there", With(other, &SettingsRecord::blackWins, 32767), start,
       With(start, &SettingsRecord::blackWins, 31), With(other, &SettingsRecord::blackWins, 32767)},
      {"a Clear here: this run's counts and defaults", other, start, cleared,
       With(With(cleared, &SettingsRecord::whiteWins, 0), &SettingsRecord::blackWins, 0)},
      {"a Clear, then a win", other, start, With(cleared, &SettingsRecord::blackWins, 1),
       With(cleared, &SettingsRecord::blackWins, 1)},
  };
  for (const MergeCase& c : cases)
    EXPECT_EQ(MergeRun(c.stored, c.start, c.now), c.expected) << c.what;
}

// Two copies of the game in one folder, each with its own start, both ending: the second
// to save must not write its counts over the first's.
TEST(TwoSessions, InOneFolderLoseNoWinsAndNoChanges) {
  TempFolder folder;
  WriteBytes(folder.Path() / "Fosk.INI", BytesOf(kPlayedRecord));
  const LoadedSettings startA = ReadSettingsFile(folder.AsAppFolder());
  const LoadedSettings startB = ReadSettingsFile(folder.AsAppFolder());

  SettingsRecord endA = startA.record;  // White wins twice, a key reassigned
  endA.whiteWins += 2;
  endA.keys[4] = 104;
  SettingsRecord endB = startB.record;  // Black wins three times, a shorter game
  endB.blackWins += 3;
  endB.timeLimit = 120;

  ASSERT_TRUE(SaveSettings(endA, startA));
  ASSERT_TRUE(SaveSettings(endB, startB));

  SettingsRecord expected = kPlayedRecord;
  expected.whiteWins += 2;
  expected.blackWins += 3;
  expected.keys[4] = 104;
  expected.timeLimit = 120;
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), BytesOf(expected));
}

TEST(TwoSessions, StartingWithoutAFileBothCount) {
  TempFolder folder;
  const LoadedSettings startA = ReadSettingsFile(folder.AsAppFolder());
  const LoadedSettings startB = ReadSettingsFile(folder.AsAppFolder());
  SettingsRecord endA = startA.record;
  endA.whiteWins = 4;
  SettingsRecord endB = startB.record;
  endB.whiteWins = 1;
  endB.stock = 9;

  ASSERT_TRUE(SaveSettings(endA, startA));
  ASSERT_TRUE(SaveSettings(endB, startB));

  SettingsRecord expected = kDefaultSettings;
  expected.whiteWins = 5;
  expected.stock = 9;
  EXPECT_EQ(ReadSettingsFile(folder.AsAppFolder()).record, expected);
}

// A stored record whose file another copy of the game holds locked, in the middle of its own
// save.
class SaveLock : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(path_, BytesOf(kPlayedRecord));
    start_ = ReadSettingsFile(folder_.AsAppFolder());
    holder_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder_, 0);
    ASSERT_EQ(::flock(holder_, LOCK_EX), 0);
  }
  void TearDown() override { LetGo(); }

  // The other copy ends its save.
  void LetGo() {
    if (holder_ >= 0) ::close(holder_);
    holder_ = -1;
  }

  TempFolder folder_;
  const std::filesystem::path path_ = folder_.Path() / "Fosk.INI";
  LoadedSettings start_;
  int holder_ = -1;
};

// The other copy never lets go here.
TEST_F(SaveLock, HeldByAnotherCopyForTheWholeWaitGivesUpWithOneLine) {
  SettingsRecord end = start_.record;
  end.whiteWins += 1;
  CapturedStderr stderrText;

  EXPECT_FALSE(SaveSettings(end, start_, std::chrono::milliseconds(50)));

  LetGo();
  ExpectSaveFailureLine(stderrText.Text(), folder_.AsAppFolder() + "Fosk.INI");
  EXPECT_NE(stderrText.Text().find("locked"), std::string::npos) << stderrText.Text();
  EXPECT_EQ(ReadBytes(path_), BytesOf(kPlayedRecord));
}

// The other copy writes its record while it holds the lock and then lets go: the save that
// waited reads that record, not the one from before.
TEST_F(SaveLock, IsWaitedForAndWhatTheOtherCopyWroteCounts) {
  SettingsRecord end = start_.record;
  end.blackWins += 1;
  bool saved = false;
  std::thread exiting([&] { saved = SaveSettings(end, start_, std::chrono::seconds(30)); });
  SettingsRecord other = kPlayedRecord;
  other.whiteWins += 10;
  const Bytes otherBytes = BytesOf(other);
  ASSERT_EQ(::pwrite(holder_, otherBytes.data(), otherBytes.size(), 0),
            static_cast<ssize_t>(otherBytes.size()));
  LetGo();
  exiting.join();

  EXPECT_TRUE(saved);
  SettingsRecord expected = other;
  expected.blackWins += 1;
  EXPECT_EQ(ReadBytes(path_), BytesOf(expected));
}

// Two real processes that each play and save many runs in the same folder, as fast as they
// can: no win of either may go missing.
TEST(TwoProcesses, SavingAtOnceLoseNoWins) {
  constexpr int kRuns = 100;
  TempFolder folder;
  const std::string appFolder = folder.AsAppFolder();
  std::vector<pid_t> children;
  for (const auto wins : {&SettingsRecord::whiteWins, &SettingsRecord::blackWins}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(testing::kHangSeconds);
      bool allSaved = true;
      for (int run = 0; run < kRuns; ++run) {
        const LoadedSettings start = ReadSettingsFile(appFolder);
        SettingsRecord end = start.record;
        AddWin(end.*wins);
        allSaved = SaveSettings(end, start) && allSaved;
      }
      std::_Exit(allSaved ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  const SettingsRecord record = ReadSettingsFile(appFolder).record;
  EXPECT_EQ(record.whiteWins, kRuns);
  EXPECT_EQ(record.blackWins, kRuns);
}

}  // namespace
}  // namespace zelkomi::settings
