#include "settings/SettingsFile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "settings/AppFolder.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::settings {
namespace {

using testsupport::Bytes;
using testsupport::CapturedStderr;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

const Bytes kDefaultFileBytes{0x05, 0x00, 0x58, 0x02, 0x05, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x26, 0x00, 0x25, 0x00, 0x27, 0x00, 0x28, 0x00,
                              0x68, 0x00, 0x64, 0x00, 0x66, 0x00, 0x62, 0x00};

// Every field different, and with high bytes at or above 0x80, so a swapped pair of bytes, a
// swapped pair of fields or a lost sign all show.
constexpr SettingsRecord kDistinctRecord{
    -32767, -32510, -32253, -31996, -31739,
    {-31482, -31225, -30968, -30711, -30454, -30197, -29940, -29683}};
const Bytes kDistinctBytes{0x01, 0x80, 0x02, 0x81, 0x03, 0x82, 0x04, 0x83, 0x05,
                           0x84, 0x06, 0x85, 0x07, 0x86, 0x08, 0x87, 0x09, 0x88,
                           0x0A, 0x89, 0x0B, 0x8A, 0x0C, 0x8B, 0x0D, 0x8C};

constexpr SettingsRecord kZeroRecord{};

Bytes AsBytes(const RecordBytes& bytes) { return Bytes(bytes.begin(), bytes.end()); }

// Permissions do not stop root, and the suite often runs as root: there the check runs in a
// child process that has given up root's powers and become "nobody", so it holds anywhere.
void AsOrdinaryUser(const std::function<void()>& check) {
  if (::geteuid() != 0) {
    check();
    return;
  }
  constexpr uid_t kNobody = 65534;
  EXPECT_EXIT(
      {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
          std::fputs("could not give up root's powers\n", stderr);
          std::_Exit(2);
        }
        check();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The one line a failed save prints on standard error: what failed, where, and why.
void ExpectSaveFailureLine(const std::string& text, const std::string& path) {
  const std::string start = "zelkomi: the settings could not be saved to \"" + path + "\": ";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_TRUE(text.starts_with(start)) << text;
  EXPECT_GT(text.size(), start.size() + 1) << "no reason given: " << text;
  EXPECT_FALSE(text.empty() || text.back() != '\n') << text;
}

TEST(SettingsBytes, FieldsAreLittleEndianInTableOrder) {
  EXPECT_EQ(AsBytes(EncodeSettings(kDistinctRecord)), kDistinctBytes);
  EXPECT_EQ(AsBytes(EncodeSettings(kDefaultSettings)), kDefaultFileBytes);

  RecordBytes raw{};
  std::copy(kDistinctBytes.begin(), kDistinctBytes.end(), raw.begin());
  EXPECT_EQ(DecodeSettings(raw), kDistinctRecord);
}

TEST(SettingsFile, FirstSaveOfTheDefaultsCreatesFoskINIWithTheDefaultBytes) {
  TempFolder folder;
  SettingsRecord record;
  ResetSettings(record);

  ASSERT_TRUE(SaveSettings(record, folder.AsAppFolder()));

  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), kDefaultFileBytes);
}

TEST(SettingsFile, LoadWithoutAFileGivesTheDefaultsAndWritesNothing) {
  TempFolder folder;
  SettingsRecord record = kDistinctRecord;

  LoadSettings(record, folder.AsAppFolder());

  EXPECT_EQ(record, kDefaultSettings);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SettingsFile, LoadTakesTheBytesAsStoredEvenOutsideTheDialogRanges) {
  TempFolder folder;
  // Stock 99, time limit 0, interval -1, key codes negative and far beyond any key.
  const Bytes stored{99, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0xFB, 0xFF, 0, 0,
                     0x00, 0x01, 0xFF, 0x00, 0x68, 0, 0x64, 0, 0x66, 0, 0x62, 0};
  WriteBytes(folder.Path() / "Fosk.INI", stored);
  SettingsRecord record;

  LoadSettings(record, folder.AsAppFolder());

  const SettingsRecord expected{99, 0, -1, 32767, -32768, {-5, 0, 256, 255, 104, 100, 102, 98}};
  EXPECT_EQ(record, expected);
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), stored);
}

class SettingsRoundTrip : public ::testing::TestWithParam<SettingsRecord> {};

TEST_P(SettingsRoundTrip, SaveThenLoadGivesBackEveryField) {
  TempFolder folder;
  ASSERT_TRUE(SaveSettings(GetParam(), folder.AsAppFolder()));
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "Fosk.INI"), kRecordBytes);

  SettingsRecord loaded = kZeroRecord;
  LoadSettings(loaded, folder.AsAppFolder());
  EXPECT_EQ(loaded, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Records, SettingsRoundTrip,
    ::testing::Values(kDefaultSettings, kDistinctRecord, kZeroRecord,
                      SettingsRecord{30, 1000, 10, 12, 7, {65, 90, 32, 13, 96, 105, 186, 222}},
                      SettingsRecord{99, -1, -32768, 32767, -32768,
                                     {-1, 32767, -32768, 0, 255, 256, -256, 1}},
                      SettingsRecord{32767, 32767, 32767, 32767, 32767,
                                     {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}},
                      SettingsRecord{-32768, -32768, -32768, -32768, -32768,
                                     {-32768, -32768, -32768, -32768, -32768, -32768, -32768,
                                      -32768}}));

TEST(SettingsFile, ALongerFileIsReadInItsFirst26BytesAndKeepsItsTailOnSave) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  const Bytes tail{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x26, 0x00, 0x25, 0x00, 0x27, 0xFF};
  Bytes contents = kDistinctBytes;
  contents.insert(contents.end(), tail.begin(), tail.end());
  WriteBytes(path, contents);

  SettingsRecord record;
  LoadSettings(record, folder.AsAppFolder());
  EXPECT_EQ(record, kDistinctRecord);

  ResetSettings(record);
  ASSERT_TRUE(SaveSettings(record, folder.AsAppFolder()));

  Bytes expected = kDefaultFileBytes;
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadBytes(path), expected);
}

class ShortSettingsFile : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShortSettingsFile, GivesTheDefaultsAndStaysAsItIs) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  const Bytes stored(kDistinctBytes.begin(),
                     kDistinctBytes.begin() + static_cast<std::ptrdiff_t>(GetParam()));
  WriteBytes(path, stored);
  SettingsRecord record = kZeroRecord;

  LoadSettings(record, folder.AsAppFolder());

  EXPECT_EQ(record, kDefaultSettings);
  EXPECT_EQ(ReadBytes(path), stored);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortSettingsFile, ::testing::Values(0u, 1u, 25u));

TEST(SettingsFile, AnUnreadableFileGivesTheDefaultsAndStaysAsItIs) {
  AsOrdinaryUser([] {
    TempFolder folder;
    const auto path = folder.Path() / "Fosk.INI";
    WriteBytes(path, kDistinctBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    SettingsRecord record = kZeroRecord;

    LoadSettings(record, folder.AsAppFolder());

    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(record, kDefaultSettings);
    EXPECT_EQ(ReadBytes(path), kDistinctBytes);
  });
}

class SettingsFileSpelling : public ::testing::TestWithParam<std::string> {};

TEST_P(SettingsFileSpelling, IsLoadedAndSavedInPlace) {
  TempFolder folder;
  const auto path = folder.Path() / GetParam();
  WriteBytes(path, kDistinctBytes);
  SettingsRecord record;

  LoadSettings(record, folder.AsAppFolder());
  EXPECT_EQ(record, kDistinctRecord);

  ResetSettings(record);
  ASSERT_TRUE(SaveSettings(record, folder.AsAppFolder()));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{GetParam()});
  EXPECT_EQ(ReadBytes(path), kDefaultFileBytes);
}

INSTANTIATE_TEST_SUITE_P(Names, SettingsFileSpelling,
                         ::testing::Values("Fosk.INI", "Fosk.ini", "fosk.ini", "FOSK.INI",
                                           "fOsK.iNi"));

TEST(SettingsFile, NamesThatOnlyLookAlikeAreNotTheSettingsFile) {
  TempFolder folder;
  for (const char* name : {"Fosk.ini.bak", "Fosk.in", "xFosk.ini", "Fosk_ini", "Fosk.INI "})
    WriteBytes(folder.Path() / name, kDistinctBytes);

  EXPECT_FALSE(FindSettingsFile(folder.AsAppFolder()).has_value());
}

TEST(SettingsFile, OfSeveralSpellingsFoskINIWinsElseTheFirstInSortedOrder) {
  struct Case {
    std::vector<std::string> names;
    std::string chosen;
  };
  const std::vector<Case> cases{
      {{"fosk.ini", "Fosk.INI", "FOSK.INI"}, "Fosk.INI"},
      {{"fosk.ini", "FOSK.ini", "Fosk.ini"}, "FOSK.ini"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const std::string& name : c.names) WriteBytes(folder.Path() / name, {});
    EXPECT_EQ(FindSettingsFile(folder.AsAppFolder()), folder.Path() / c.chosen);
  }
}

TEST(SettingsFile, AFolderNamedLikeTheFileIsNotTheSettingsFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "Fosk.ini");
  SettingsRecord record = kZeroRecord;

  LoadSettings(record, folder.AsAppFolder());
  EXPECT_EQ(record, kDefaultSettings);

  ASSERT_TRUE(SaveSettings(record, folder.AsAppFolder()));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Fosk.INI", "Fosk.ini"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Fosk.ini"));
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), kDefaultFileBytes);
}

TEST(SettingsFile, ALinkToAFileIsFollowedForLoadAndSave) {
  TempFolder folder;
  const auto target = folder.Path() / "elsewhere.bin";
  WriteBytes(target, kDistinctBytes);
  std::filesystem::create_symlink(target, folder.Path() / "fosk.ini");
  SettingsRecord record;

  LoadSettings(record, folder.AsAppFolder());
  EXPECT_EQ(record, kDistinctRecord);

  ResetSettings(record);
  ASSERT_TRUE(SaveSettings(record, folder.AsAppFolder()));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "fosk.ini"));
  EXPECT_EQ(ReadBytes(target), kDefaultFileBytes);
}

TEST(SettingsFile, WorksInAFolderWithJapaneseLettersAndSpaces) {
  TempFolder parent;
  const std::string appFolder = parent.AsAppFolder() + "ゲーム 設定 フォルダ/";
  std::filesystem::create_directory(PathFromUtf8(appFolder));

  ASSERT_TRUE(SaveSettings(kDistinctRecord, appFolder));
  EXPECT_EQ(ReadBytes(PathFromUtf8(appFolder + "Fosk.INI")), kDistinctBytes);

  SettingsRecord record = kZeroRecord;
  LoadSettings(record, appFolder);
  EXPECT_EQ(record, kDistinctRecord);
}

TEST(SettingsSave, IntoAFolderNamedFoskINIFailsWithOneLineAndChangesNothing) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "Fosk.INI");
  WriteBytes(folder.Path() / "Fosk.INI" / "inside", kDistinctBytes);
  CapturedStderr stderrText;

  EXPECT_FALSE(SaveSettings(kDefaultSettings, folder.AsAppFolder()));

  ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI" / "inside"), kDistinctBytes);
}

TEST(SettingsSave, OnAFullDiskFailsWithOneLine) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempFolder folder;
  // The device, not being a regular file, is no settings file; the save opens it through
  // the link as the new "Fosk.INI" and every write to it reports a full disk.
  std::filesystem::create_symlink("/dev/full", folder.Path() / "Fosk.INI");
  CapturedStderr stderrText;

  EXPECT_FALSE(SaveSettings(kDefaultSettings, folder.AsAppFolder()));

  ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
  EXPECT_NE(stderrText.Text().find(std::strerror(ENOSPC)), std::string::npos);
}

TEST(SettingsSave, IntoAMissingFolderFailsWithOneLine) {
  TempFolder parent;
  const std::string appFolder = parent.AsAppFolder() + "gone/";
  CapturedStderr stderrText;

  EXPECT_FALSE(SaveSettings(kDefaultSettings, appFolder));

  ExpectSaveFailureLine(stderrText.Text(), appFolder + "Fosk.INI");
  EXPECT_TRUE(parent.Names().empty());
}

TEST(SettingsSave, IntoAReadOnlyFolderFailsWithOneLineAndCreatesNothing) {
  AsOrdinaryUser([] {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    CapturedStderr stderrText;

    EXPECT_FALSE(SaveSettings(kDefaultSettings, folder.AsAppFolder()));

    ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_TRUE(folder.Names().empty());
  });
}

TEST(SettingsSave, IntoAReadOnlyFileFailsWithOneLineAndKeepsItsBytes) {
  AsOrdinaryUser([] {
    TempFolder folder;
    const auto path = folder.Path() / "Fosk.INI";
    WriteBytes(path, kDistinctBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    CapturedStderr stderrText;

    EXPECT_FALSE(SaveSettings(kDefaultSettings, folder.AsAppFolder()));

    ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_EQ(ReadBytes(path), kDistinctBytes);
  });
}

TEST(SettingsSave, ASuccessfulSavePrintsNothing) {
  TempFolder folder;
  CapturedStderr stderrText;
  EXPECT_TRUE(SaveSettings(kDefaultSettings, folder.AsAppFolder()));
  EXPECT_EQ(stderrText.Text(), "");
}

}  // namespace
}  // namespace zelkomi::settings
