#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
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
using testing::ChildUser;
using testing::ExpectSaveFailureLine;
using testing::InChildProcess;
using testing::kDistinctBytes;
using testing::kDistinctRecord;
using testing::kPlayedRecord;
using testsupport::Bytes;
using testsupport::CapturedStderr;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

constexpr uid_t kNobody = 65534;

// The user's folder for the game as an installed copy has it: "zelkomi" in a configuration
// folder that does not exist yet either.
std::string UserFolderIn(const TempFolder& home) { return home.AsAppFolder() + ".config/zelkomi/"; }

// One run from start to exit; what it loaded.
LoadedSettings PlayOneRun(const SettingsFolders& folders, const SettingsRecord& end) {
  const LoadedSettings start = LoadSettings(folders);
  EXPECT_TRUE(SaveSettings(end, start));
  return start;
}

TEST(SettingsPlace, AWritableProgramFolderKeepsTheFileAndTheUsersFolderIsNeverMade) {
  TempFolder program;
  TempFolder home;
  const SettingsFolders folders{program.AsAppFolder(), UserFolderIn(home)};

  const LoadedSettings start = PlayOneRun(folders, kPlayedRecord);

  EXPECT_EQ(start.folder, program.AsAppFolder());
  EXPECT_EQ(ReadBytes(program.Path() / "Fosk.INI"), BytesOf(kPlayedRecord));
  EXPECT_TRUE(home.Names().empty());
}

// Root may write anywhere but on a read-only mount: a folder of another user is writable to
// root, and the game keeps its file there as it would in its own.
TEST(SettingsPlace, ForRootAFolderOfAnotherUserIsWritable) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may write into another user's folder";
  TempFolder program;
  TempFolder home;
  WriteBytes(program.Path() / "Fosk.INI", kDistinctBytes);
  ASSERT_EQ(::chown((program.Path() / "Fosk.INI").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod((program.Path() / "Fosk.INI").c_str(), 0644), 0);
  ASSERT_EQ(::chown(program.Path().c_str(), kNobody, kNobody), 0);

  EXPECT_TRUE(SettingsWritableIn(program.AsAppFolder()));
  const LoadedSettings start =
      PlayOneRun({program.AsAppFolder(), UserFolderIn(home)}, kPlayedRecord);
  EXPECT_EQ(start.folder, program.AsAppFolder());
  EXPECT_EQ(ReadBytes(program.Path() / "Fosk.INI"), BytesOf(kPlayedRecord));
  EXPECT_TRUE(home.Names().empty());
}

// An installed copy: the program's folder belongs to root, the player is an ordinary user. The
// first run starts from the record stored beside the program and saves into the user's own
// folder, made for it; the next run reads that file; the stored one is never changed.
TEST(SettingsPlace, AFolderOfAnotherUserSendsTheFileToTheUsersFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make it";
  TempFolder program;
  WriteBytes(program.Path() / "Fosk.INI", kDistinctBytes);
  ASSERT_EQ(::chmod(program.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((program.Path() / "Fosk.INI").c_str(), 0644), 0);
  const std::string programFolder = program.AsAppFolder();

  InChildProcess(
      [&programFolder] {
        TempFolder home;
        const SettingsFolders folders{programFolder, UserFolderIn(home)};
        EXPECT_FALSE(SettingsWritableIn(programFolder));

        SettingsRecord end = kDistinctRecord;
        end.whiteWins += 1;
        CapturedStderr stderrText;
        const LoadedSettings first = PlayOneRun(folders, end);
        EXPECT_EQ(stderrText.Text(), "");
        EXPECT_EQ(first.folder, UserFolderIn(home));
        EXPECT_EQ(first.state, StoredState::Absent);
        EXPECT_EQ(first.record, kDistinctRecord) << "the stored record is the starting point";
        EXPECT_EQ(ReadBytes(testsupport::PathFromUtf8(UserFolderIn(home) + "Fosk.INI")),
                  BytesOf(end));
        struct stat made {};
        ASSERT_EQ(::stat(UserFolderIn(home).c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, 0700u) << "the user's folder is the user's alone";

        const LoadedSettings next = LoadSettings(folders);
        EXPECT_EQ(next.folder, UserFolderIn(home));
        EXPECT_EQ(next.state, StoredState::Whole);
        EXPECT_EQ(next.record, end);
      },
      ChildUser::Ordinary);
  EXPECT_EQ(ReadBytes(program.Path() / "Fosk.INI"), kDistinctBytes);
  EXPECT_EQ(program.Names(), std::vector<std::string>{"Fosk.INI"});
}

// The same for a folder the user owns but has made read-only, and for a stored file that is
// read-only: what cannot be written is never written. A file that can be written stays the
// one, even in a read-only folder.
TEST(SettingsPlace, WhatCannotBeWrittenBesideTheProgramSendsTheFileToTheUsersFolder) {
  struct Case {
    const char* what;
    mode_t folderMode;
    std::optional<mode_t> fileMode;  // nothing: no stored file
    bool inUsersFolder;
  };
  const std::vector<Case> cases{
      {"read-only folder without a file", 0555, std::nullopt, true},
      {"read-only folder and file", 0555, 0444, true},
      {"read-only file", 0755, 0444, true},
      {"a writable file in a read-only folder", 0555, 0644, false},
  };
  for (const Case& c : cases) {
    InChildProcess(
        [&c] {
          TempFolder program;
          TempFolder home;
          const auto stored = program.Path() / "fosk.ini";
          if (c.fileMode) {
            WriteBytes(stored, kDistinctBytes);
            ASSERT_EQ(::chmod(stored.c_str(), *c.fileMode), 0);
          }
          ASSERT_EQ(::chmod(program.Path().c_str(), c.folderMode), 0);
          const SettingsFolders folders{program.AsAppFolder(), UserFolderIn(home)};
          const std::string expectedFolder =
              c.inUsersFolder ? UserFolderIn(home) : program.AsAppFolder();

          const LoadedSettings first = PlayOneRun(folders, kPlayedRecord);
          EXPECT_EQ(first.folder, expectedFolder) << c.what;
          EXPECT_EQ(first.record, c.fileMode ? kDistinctRecord : kDefaultSettings) << c.what;
          const LoadedSettings next = LoadSettings(folders);
          EXPECT_EQ(next.folder, expectedFolder) << c.what;
          EXPECT_EQ(next.record, kPlayedRecord) << c.what;

          ASSERT_EQ(::chmod(program.Path().c_str(), 0755), 0);
          if (c.inUsersFolder && c.fileMode) {
            EXPECT_EQ(ReadBytes(stored), kDistinctBytes) << c.what;
          }
          EXPECT_EQ(program.Names().size(), c.fileMode ? 1u : 0u) << c.what;
        },
        ChildUser::Ordinary);
  }
}

// Root on a file system mounted read-only: what access() would call writable for root is
// not, and the file goes to the user's folder all the same.
TEST(SettingsPlace, AReadOnlyMountIsNotWritableEvenForRoot) {
  if (!testing::CanMountPrivately()) GTEST_SKIP() << "no private mounts here (not root?)";
  TempFolder program;
  TempFolder home;
  InChildProcess([&program, &home] {
    testing::EnterPrivateMounts();
    testing::MountTmpfs(program.Path(), "size=64k");
    for (const char* name : {"empty", "stored"})
      std::filesystem::create_directory(program.Path() / name);
    WriteBytes(program.Path() / "stored" / "Fosk.INI", kDistinctBytes);
    testing::RemountReadOnly(program.Path());

    for (const char* name : {"empty", "stored"}) {
      const std::string programFolder = program.AsAppFolder() + name + "/";
      const std::string userFolder = home.AsAppFolder() + name + "/";
      EXPECT_FALSE(SettingsWritableIn(programFolder)) << name;
      const LoadedSettings start = PlayOneRun({programFolder, userFolder}, kPlayedRecord);
      EXPECT_EQ(start.folder, userFolder) << name;
      EXPECT_EQ(ReadBytes(testsupport::PathFromUtf8(userFolder + "Fosk.INI")),
                BytesOf(kPlayedRecord))
          << name;
    }
    EXPECT_EQ(ReadBytes(program.Path() / "stored" / "Fosk.INI"), kDistinctBytes);
    EXPECT_TRUE(std::filesystem::is_empty(program.Path() / "empty"));
  });
}

// The one line a failed save prints names the folder it tried, the user's here.
TEST(SettingsPlace, ASaveIntoAUsersFolderThatCannotBeMadeSaysWhereInOneLine) {
  InChildProcess(
      [] {
        TempFolder program;
        TempFolder home;
        ASSERT_EQ(::chmod(program.Path().c_str(), 0555), 0);
        WriteBytes(home.Path() / ".config", Bytes{});  // a file where the folder would go
        const SettingsFolders folders{program.AsAppFolder(), UserFolderIn(home)};
        const LoadedSettings start = LoadSettings(folders);
        CapturedStderr stderrText;

        EXPECT_FALSE(SaveSettings(kPlayedRecord, start));

        ExpectSaveFailureLine(stderrText.Text(), UserFolderIn(home) + "Fosk.INI");
        EXPECT_TRUE(program.Names().empty());
      },
      ChildUser::Ordinary);
}

TEST(SettingsPlace, WithoutAUsersFolderTheProgramFolderIsTheOnlyPlace) {
  InChildProcess(
      [] {
        TempFolder program;
        ASSERT_EQ(::chmod(program.Path().c_str(), 0555), 0);
        const LoadedSettings start = LoadSettings({program.AsAppFolder(), ""});
        EXPECT_EQ(start.folder, program.AsAppFolder());
        CapturedStderr stderrText;
        EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
        ExpectSaveFailureLine(stderrText.Text(), program.AsAppFolder() + "Fosk.INI");
      },
      ChildUser::Ordinary);
}

}  // namespace
}  // namespace zelkomi::settings
