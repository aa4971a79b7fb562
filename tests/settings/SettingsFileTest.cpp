#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "platform/files/Utf8Path.h"
#include "settings/SettingsFile.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::settings {
namespace {

using testing::BytesOf;
using testing::ChildUser;
using testing::ExpectSaveFailureLine;
using testing::ExpectUnreadableLine;
using testing::InChildProcess;
using testing::kDefaultFileBytes;
using testing::kDistinctBytes;
using testing::kDistinctRecord;
using testing::kPlayedRecord;
using testsupport::Bytes;
using testsupport::CapturedStderr;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

constexpr SettingsRecord kZeroRecord{};

// One whole run in the folder, as the program makes it: load, play to the given record, save.
bool RunEndingWith(const SettingsRecord& record, const std::string& folder) {
  return SaveSettings(record, ReadSettingsFile(folder));
}

TEST(SettingsBytes, FieldsAreLittleEndianInTableOrder) {
  EXPECT_EQ(BytesOf(kDistinctRecord), kDistinctBytes);
  EXPECT_EQ(BytesOf(kDefaultSettings), kDefaultFileBytes);

  RecordBytes raw{};
  std::copy(kDistinctBytes.begin(), kDistinctBytes.end(), raw.begin());
  EXPECT_EQ(DecodeSettings(raw), kDistinctRecord);
}

TEST(SettingsFile, FirstSaveOfTheDefaultsCreatesFoskINIWithTheDefaultBytes) {
  TempFolder folder;
  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());

  ASSERT_TRUE(SaveSettings(start.record, start));

  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), kDefaultFileBytes);
}

TEST(SettingsFile, LoadWithoutAFileGivesTheDefaultsAndWritesNothing) {
  TempFolder folder;

  const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

  EXPECT_EQ(loaded.state, StoredState::Absent);
  EXPECT_EQ(loaded.record, kDefaultSettings);
  EXPECT_EQ(loaded.folder, folder.AsAppFolder());
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SettingsFile, LoadTakesTheBytesAsStoredEvenOutsideTheDialogRanges) {
  TempFolder folder;
  // Stock 99, time limit 0, interval -1, key codes negative and far beyond any key.
  const Bytes stored{99, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0xFB, 0xFF, 0,
                     0,  0x00, 0x01, 0xFF, 0x00, 0x68, 0,    0x64, 0,    0x66, 0,    0x62, 0};
  WriteBytes(folder.Path() / "Fosk.INI", stored);

  const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

  const SettingsRecord expected{99, 0, -1, 32767, -32768, {-5, 0, 256, 255, 104, 100, 102, 98}};
  EXPECT_EQ(loaded.state, StoredState::Whole);
  EXPECT_EQ(loaded.record, expected);
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), stored);
}

class SettingsRoundTrip : public ::testing::TestWithParam<SettingsRecord> {};

TEST_P(SettingsRoundTrip, SaveThenLoadGivesBackEveryField) {
  TempFolder folder;
  ASSERT_TRUE(RunEndingWith(GetParam(), folder.AsAppFolder()));
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "Fosk.INI"), kRecordBytes);

  EXPECT_EQ(ReadSettingsFile(folder.AsAppFolder()).record, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Records, SettingsRoundTrip,
    ::testing::Values(
        kDefaultSettings, kDistinctRecord, kZeroRecord, kPlayedRecord,
        SettingsRecord{30, 1000, 10, 12, 7, {65, 90, 32, 13, 96, 105, 186, 222}},
        SettingsRecord{99, -1, -32768, 32767, -32768, {-1, 32767, -32768, 0, 255, 256, -256, 1}},
        SettingsRecord{32767,
                       32767,
                       32767,
                       32767,
                       32767,
                       {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}},
        SettingsRecord{-32768,
                       -32768,
                       -32768,
                       -32768,
                       -32768,
                       {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768}}));

TEST(SettingsFile, ARecordSavedTwiceInARowIsTheLastRunsRecord) {
  TempFolder folder;
  ASSERT_TRUE(RunEndingWith(kDistinctRecord, folder.AsAppFolder()));
  ASSERT_TRUE(RunEndingWith(kPlayedRecord, folder.AsAppFolder()));
  EXPECT_EQ(ReadSettingsFile(folder.AsAppFolder()).record, kPlayedRecord);
}

TEST(SettingsFile, ALongerFileIsReadInItsFirst26BytesAndKeepsItsTailOnSave) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  const Bytes tail{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x26, 0x00, 0x25, 0x00, 0x27, 0xFF};
  Bytes contents = kDistinctBytes;
  contents.insert(contents.end(), tail.begin(), tail.end());
  WriteBytes(path, contents);

  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(start.state, StoredState::Whole);
  EXPECT_EQ(start.record, kDistinctRecord);

  ASSERT_TRUE(SaveSettings(kDefaultSettings, start));

  Bytes expected = kDefaultFileBytes;
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(ReadBytes(path), expected);
}

class ShortSettingsFile : public ::testing::TestWithParam<std::size_t> {
 protected:
  Bytes Stored() const {
    return Bytes(kDistinctBytes.begin(),
                 kDistinctBytes.begin() + static_cast<std::ptrdiff_t>(GetParam()));
  }
};

// What a short file holds, as the load should give it: its whole fields, each as a whole
// file's, and the defaults for the fields it lacks (half a field is no field).
SettingsRecord WholeFieldsOver(const SettingsRecord& stored, std::size_t length) {
  SettingsRecord expected = kDefaultSettings;
  const RecordBytes storedBytes = EncodeSettings(stored);
  RecordBytes bytes = EncodeSettings(expected);
  std::copy(storedBytes.begin(), storedBytes.begin() + static_cast<std::ptrdiff_t>(length / 2 * 2),
            bytes.begin());
  expected = DecodeSettings(bytes);
  return expected;
}

TEST_P(ShortSettingsFile, KeepsItsWholeFieldsWithTheDefaultsForTheRestAndStaysAsItIs) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  WriteBytes(path, Stored());
  CapturedStderr stderrText;

  const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

  EXPECT_EQ(loaded.state, StoredState::Short);
  const SettingsRecord expected = WholeFieldsOver(kDistinctRecord, GetParam());
  EXPECT_EQ(loaded.record, expected);
  // Checked as a whole file's fields are: a stored stock below 1 plays with the default.
  EXPECT_EQ(EffectiveStock(loaded.record), EffectiveStock(expected));
  EXPECT_EQ(EffectiveTimeLimit(loaded.record), EffectiveTimeLimit(expected));
  EXPECT_EQ(EffectiveBlastInterval(loaded.record), EffectiveBlastInterval(expected));
  EXPECT_EQ(ReadBytes(path), Stored());
  EXPECT_EQ(stderrText.Text(), "");
}

// Damaged, not unreadable: the exit makes it a whole record, keeping what it held and adding
// the run's own doings.
TEST_P(ShortSettingsFile, BecomesAWholeRecordAtExitKeepingWhatItHeld) {
  TempFolder folder;
  const auto path = folder.Path() / "fosk.ini";
  WriteBytes(path, Stored());
  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  SettingsRecord played = start.record;
  played.keys[7] = 75;  // the run changed one key
  CapturedStderr stderrText;

  ASSERT_TRUE(SaveSettings(played, start));

  SettingsRecord expected = WholeFieldsOver(kDistinctRecord, GetParam());
  expected.keys[7] = 75;
  EXPECT_EQ(ReadBytes(path), BytesOf(expected));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"fosk.ini"});
  EXPECT_EQ(stderrText.Text(), "");
}

TEST(SettingsFile, ATenByteFileKeepsItsWinCountsAndGainsTheRunsWins) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  const RecordBytes played = EncodeSettings({7, 300, 3, 2, 1, kDefaultKeys});
  WriteBytes(path, Bytes(played.begin(), played.begin() + 10));

  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(start.record, (SettingsRecord{7, 300, 3, 2, 1, kDefaultKeys}));
  SettingsRecord end = start.record;
  AddWin(end.whiteWins);
  ASSERT_TRUE(SaveSettings(end, start));

  EXPECT_EQ(ReadBytes(path), BytesOf({7, 300, 3, 3, 1, kDefaultKeys}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortSettingsFile,
                         ::testing::Values(0u, 1u, 2u, 9u, 10u, 11u, 24u, 25u));

TEST(SettingsFile, AnUnreadableFileGivesTheDefaultsAndStaysAsItIs) {
  InChildProcess(
      [] {
        TempFolder folder;
        const auto path = folder.Path() / "Fosk.INI";
        WriteBytes(path, kDistinctBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);

        const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(loaded.state, StoredState::Unreadable);
        EXPECT_EQ(loaded.record, kDefaultSettings);
        EXPECT_EQ(ReadBytes(path), kDistinctBytes);
      },
      ChildUser::Ordinary);
}

// A file the user may write but not read holds a record nobody has seen this run: the exit
// must not put the defaults (or anything else) in its place.
TEST(SettingsFile, AWriteOnlyFileIsNeverOverwrittenAndBothEndsSaySo) {
  InChildProcess(
      [] {
        TempFolder folder;
        const auto path = folder.Path() / "Fosk.INI";
        WriteBytes(path, kDistinctBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
        const std::string shownPath = folder.AsAppFolder() + "Fosk.INI";

        CapturedStderr loadText;
        const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
        ExpectUnreadableLine(loadText.Text(), shownPath);
        EXPECT_NE(loadText.Text().find(std::strerror(EACCES)), std::string::npos);
        EXPECT_EQ(start.state, StoredState::Unreadable);

        CapturedStderr saveText;
        EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
        ExpectSaveFailureLine(saveText.Text(), shownPath);
        EXPECT_NE(saveText.Text().find("stays as it is"), std::string::npos) << saveText.Text();

        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(path), kDistinctBytes);
      },
      ChildUser::Ordinary);
}

// A read error, for real: the kernel's view of a process's memory is a regular file whose
// first bytes (address 0) can never be read. It is mounted over the settings file, as a link
// to it would be refused as a link.
TEST(SettingsFile, AFileWithAReadErrorIsUnreadableAndLeftAlone) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  if (!testing::CanMountPrivately()) GTEST_SKIP() << "no private mounts here (not root?)";
  TempFolder folder;
  InChildProcess([&folder] {
    testing::EnterPrivateMounts();
    const auto path = folder.Path() / "Fosk.INI";
    WriteBytes(path, {});
    ASSERT_EQ(::mount("/proc/self/mem", path.c_str(), nullptr, MS_BIND, nullptr), 0);

    CapturedStderr loadText;
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    ExpectUnreadableLine(loadText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_NE(loadText.Text().find(std::strerror(EIO)), std::string::npos) << loadText.Text();
    EXPECT_EQ(start.state, StoredState::Unreadable);
    EXPECT_EQ(start.record, kDefaultSettings);

    CapturedStderr saveText;
    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
    ExpectSaveFailureLine(saveText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_NE(saveText.Text().find("stays as it is"), std::string::npos) << saveText.Text();
    ASSERT_EQ(::umount(path.c_str()), 0);
    EXPECT_EQ(ReadBytes(path), Bytes{});
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  });
}

// Things that may carry the settings file's name but hold no record: opening a pipe or a
// device could wait for ever, or write into nowhere. Each is refused, at the load and at
// the exit, in one line each time, and stays what it was.
struct OddEntry {
  std::string label;
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
};

void PrintTo(const OddEntry& entry, std::ostream* out) { *out << entry.label; }

void MakePipe(const std::filesystem::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
}

void MakeLinkTo(const std::filesystem::path& target, const std::filesystem::path& path) {
  std::filesystem::create_symlink(target, path);
}

void MakeSocket(const std::filesystem::path& path) {
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof address.sun_path) << path;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);  // kept open: a socket that answers
}

std::string EntryKind(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "gone";
  if (S_ISLNK(status.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  if (S_ISFIFO(status.st_mode)) return "pipe";
  if (S_ISSOCK(status.st_mode)) return "socket";
  return "other";
}

class OddSettingsEntry : public ::testing::TestWithParam<OddEntry> {};

TEST_P(OddSettingsEntry, IsRefusedWithoutWaitingAndStaysAsItWas) {
  const OddEntry& entry = GetParam();
  InChildProcess([&entry] {
    TempFolder folder;
    const auto path = folder.Path() / entry.name;
    entry.make(path);
    const std::string kind = EntryKind(path);
    const std::string shownPath = folder.AsAppFolder() + entry.name;

    // A link is refused as a link, whatever it leads to.
    const std::string reason = kind.starts_with("link") ? "symbolic link" : "not a regular file";

    CapturedStderr loadText;
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    ExpectUnreadableLine(loadText.Text(), shownPath);
    EXPECT_NE(loadText.Text().find(reason), std::string::npos) << loadText.Text();
    EXPECT_EQ(start.state, StoredState::Unreadable);
    EXPECT_EQ(start.record, kDefaultSettings);

    CapturedStderr saveText;
    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
    ExpectSaveFailureLine(saveText.Text(), shownPath);
    EXPECT_EQ(EntryKind(path), kind);
  });
}

// Whatever the start found, the exit refuses a pipe or a device on its own as well: the file
// may have been swapped while the game ran.
TEST_P(OddSettingsEntry, PutInPlaceWhileTheGameRunsIsRefusedAtExit) {
  const OddEntry& entry = GetParam();
  InChildProcess([&entry] {
    TempFolder folder;
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    ASSERT_EQ(start.state, StoredState::Absent);
    const auto path = folder.Path() / entry.name;
    entry.make(path);
    const std::string kind = EntryKind(path);
    const std::string reason = kind.starts_with("link") ? "symbolic link" : "not a regular file";
    const std::vector<std::string> names = folder.Names();

    CapturedStderr saveText;
    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
    ExpectSaveFailureLine(saveText.Text(), folder.AsAppFolder() + entry.name);
    EXPECT_NE(saveText.Text().find(reason), std::string::npos) << saveText.Text();
    EXPECT_EQ(EntryKind(path), kind);
    EXPECT_EQ(folder.Names(), names);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OddSettingsEntry,
    ::testing::Values(
        OddEntry{"Pipe", "Fosk.INI", MakePipe}, OddEntry{"PipeInLowerCase", "fosk.ini", MakePipe},
        OddEntry{"LinkToAPipe", "Fosk.INI",
                 [](const std::filesystem::path& path) {
                   MakePipe(path.parent_path() / "pipe");
                   MakeLinkTo("pipe", path);
                 }},
        OddEntry{"LinkToDevNull", "Fosk.INI",
                 [](const std::filesystem::path& path) { MakeLinkTo("/dev/null", path); }},
        OddEntry{"LinkToDevZero", "FOSK.INI",
                 [](const std::filesystem::path& path) { MakeLinkTo("/dev/zero", path); }},
        OddEntry{"Socket", "Fosk.INI", MakeSocket}),
    [](const ::testing::TestParamInfo<OddEntry>& info) { return info.param.label; });

class SettingsFileSpelling : public ::testing::TestWithParam<std::string> {};

TEST_P(SettingsFileSpelling, IsLoadedAndSavedInPlace) {
  TempFolder folder;
  const auto path = folder.Path() / GetParam();
  WriteBytes(path, kDistinctBytes);

  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(start.record, kDistinctRecord);

  ASSERT_TRUE(SaveSettings(kDefaultSettings, start));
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

  const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(loaded.state, StoredState::Absent);
  EXPECT_EQ(loaded.record, kDefaultSettings);
}

TEST(SettingsFile, OfSeveralSpellingsARegularFileWinsThenFoskINIThenTheFirstInSortedOrder) {
  struct Case {
    std::vector<std::string> regularFiles;
    std::vector<std::string> pipes;
    std::string chosen;
  };
  const std::vector<Case> cases{
      {{"fosk.ini", "Fosk.INI", "FOSK.INI"}, {}, "Fosk.INI"},
      {{"fosk.ini", "FOSK.ini", "Fosk.ini"}, {}, "FOSK.ini"},
      {{"fosk.ini"}, {"Fosk.INI", "FOSK.INI"}, "fosk.ini"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // Each file holds a record of its own, so the one loaded names the one chosen.
    std::int16_t stock = 1;
    std::map<std::string, std::int16_t> stockOf;
    for (const std::string& name : c.regularFiles) {
      SettingsRecord record = kDefaultSettings;
      record.stock = stockOf[name] = stock++;
      WriteBytes(folder.Path() / name, BytesOf(record));
    }
    for (const std::string& name : c.pipes) MakePipe(folder.Path() / name);

    CapturedStderr stderrText;
    const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());
    EXPECT_EQ(loaded.state, StoredState::Whole) << c.chosen;
    EXPECT_EQ(loaded.record.stock, stockOf[c.chosen]) << c.chosen;
    EXPECT_EQ(stderrText.Text(), "");
  }
}

TEST(SettingsFile, AFolderNamedLikeTheFileIsNotTheSettingsFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "Fosk.ini");

  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(start.state, StoredState::Absent);
  EXPECT_EQ(start.record, kDefaultSettings);

  ASSERT_TRUE(SaveSettings(start.record, start));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Fosk.INI", "Fosk.ini"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Fosk.ini"));
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), kDefaultFileBytes);
}

// A symbolic link under the settings file's name, to a file or to nothing, planted in a
// folder the game writes to: never followed, whoever runs the game (root too, as the suite
// does where it runs as root). The load counts it as a file that cannot be read and the exit
// leaves it as it is, one line each; nothing is made or changed where it points.
struct PlantedLink {
  std::string label;
  std::string name;
  bool dangling;
  ChildUser user;
  bool plantedDuringTheRun;  // else there before the start
};

void PrintTo(const PlantedLink& link, std::ostream* out) { *out << link.label; }

class PlantedSettingsLink : public ::testing::TestWithParam<PlantedLink> {};

TEST_P(PlantedSettingsLink, IsNeverFollowed) {
  const PlantedLink& link = GetParam();
  TempFolder folder;
  // Anyone may write into it, as into a badly kept program folder.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  const auto target = folder.Path() / (link.dangling ? "nothing-yet" : "elsewhere.bin");
  if (!link.dangling) {
    WriteBytes(target, kDistinctBytes);
    std::filesystem::permissions(target, std::filesystem::perms::all);
  }
  const auto path = folder.Path() / link.name;
  const std::string shownPath = folder.AsAppFolder() + link.name;
  if (!link.plantedDuringTheRun) std::filesystem::create_symlink(target, path);

  InChildProcess(
      [&] {
        CapturedStderr loadText;
        const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
        if (link.plantedDuringTheRun) {
          EXPECT_EQ(start.state, StoredState::Absent);
          EXPECT_EQ(loadText.Text(), "");
          std::filesystem::create_symlink(target, path);
        } else {
          ExpectUnreadableLine(loadText.Text(), shownPath);
          EXPECT_NE(loadText.Text().find("symbolic link"), std::string::npos) << loadText.Text();
          EXPECT_EQ(start.state, StoredState::Unreadable);
        }
        EXPECT_EQ(start.record, kDefaultSettings);

        CapturedStderr saveText;
        EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
        ExpectSaveFailureLine(saveText.Text(), shownPath);
      },
      link.user);

  EXPECT_EQ(std::filesystem::read_symlink(path), target);
  if (link.dangling) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
  } else {
    EXPECT_EQ(ReadBytes(target), kDistinctBytes);
  }
  const std::string linkName = link.name;
  std::vector<std::string> expected{linkName};
  if (!link.dangling) expected.push_back("elsewhere.bin");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedSettingsLink,
    ::testing::Values(
        PlantedLink{"ToAFile", "Fosk.INI", false, ChildUser::Same, false},
        PlantedLink{"ToNothing", "Fosk.INI", true, ChildUser::Same, false},
        PlantedLink{"ToAFileInLowerCase", "fosk.ini", false, ChildUser::Same, false},
        PlantedLink{"ToAFileDuringTheRun", "Fosk.INI", false, ChildUser::Same, true},
        PlantedLink{"ToNothingDuringTheRun", "Fosk.INI", true, ChildUser::Same, true},
        PlantedLink{"ToAFileForAnOrdinaryUser", "Fosk.INI", false, ChildUser::Ordinary, false},
        PlantedLink{"ToNothingForAnOrdinaryUser", "Fosk.INI", true, ChildUser::Ordinary, false}),
    [](const auto& info) { return info.param.label; });

TEST(SettingsFile, WorksInAFolderWithJapaneseLettersAndSpaces) {
  TempFolder parent;
  const std::string appFolder = parent.AsAppFolder() + "ゲーム 設定 フォルダ/";
  std::filesystem::create_directory(files::PathFromUtf8(appFolder));

  ASSERT_TRUE(RunEndingWith(kDistinctRecord, appFolder));
  EXPECT_EQ(ReadBytes(files::PathFromUtf8(appFolder + "Fosk.INI")), kDistinctBytes);

  EXPECT_EQ(ReadSettingsFile(appFolder).record, kDistinctRecord);
}

TEST(SettingsSave, IntoAFolderNamedFoskINIFailsWithOneLineAndChangesNothing) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "Fosk.INI");
  WriteBytes(folder.Path() / "Fosk.INI" / "inside", kDistinctBytes);
  CapturedStderr stderrText;

  EXPECT_FALSE(RunEndingWith(kDefaultSettings, folder.AsAppFolder()));

  ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI" / "inside"), kDistinctBytes);
}

// A file system of one page, filled up: the record has no room.
TEST(SettingsSave, OnAFullDiskFailsWithOneLine) {
  if (!testing::CanMountPrivately()) GTEST_SKIP() << "no private mounts here (not root?)";
  // The mount point is made out here: the mount and all on it go with the child.
  TempFolder folder;
  InChildProcess([&folder] {
    testing::EnterPrivateMounts();
    testing::MountTmpfs(folder.Path(), "size=4k");
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    WriteBytes(folder.Path() / "filler", Bytes(4096, 0xAA));
    CapturedStderr stderrText;

    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));

    ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_NE(stderrText.Text().find(std::strerror(ENOSPC)), std::string::npos)
        << stderrText.Text();
  });
  EXPECT_TRUE(folder.Names().empty());
}

// The first save on a full disk: the record is written whole under a temporary name first,
// so the failure leaves no file behind, and the next start finds none rather than an empty,
// damaged one.
TEST(SettingsSave, AFirstSaveOnAFullDiskLeavesNoFileBehind) {
  if (!testing::CanMountPrivately()) GTEST_SKIP() << "no private mounts here (not root?)";
  TempFolder folder;
  InChildProcess([&folder] {
    testing::EnterPrivateMounts();
    testing::MountTmpfs(folder.Path(), "size=4k");
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    WriteBytes(folder.Path() / "filler", Bytes(4096, 0xAA));
    {
      CapturedStderr saveText;
      EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
      ExpectSaveFailureLine(saveText.Text(), folder.AsAppFolder() + "Fosk.INI");
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"filler"});

    CapturedStderr nextStart;
    const LoadedSettings next = ReadSettingsFile(folder.AsAppFolder());
    EXPECT_EQ(next.state, StoredState::Absent);
    EXPECT_EQ(nextStart.Text(), "");
    // With room again, the save makes the file whole.
    std::filesystem::remove(folder.Path() / "filler");
    EXPECT_TRUE(SaveSettings(kPlayedRecord, next));
    EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), BytesOf(kPlayedRecord));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Fosk.INI"});
  });
}

// An existing file is written where it lies: the same file (another name for it sees the
// record), its tail kept; nothing is made beside it.
TEST(SettingsSave, AnExistingFileIsWrittenInPlace) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  Bytes stored = kDistinctBytes;
  stored.insert(stored.end(), {0xEE, 0xFF});
  WriteBytes(path, stored);
  std::filesystem::create_hard_link(path, folder.Path() / "other-name");
  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());

  ASSERT_TRUE(SaveSettings(kPlayedRecord, start));

  Bytes expected = BytesOf(kPlayedRecord);
  expected.insert(expected.end(), {0xEE, 0xFF});
  EXPECT_EQ(ReadBytes(folder.Path() / "other-name"), expected);
  EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Fosk.INI", "other-name"}));
}

TEST(SettingsSave, IntoAMissingFolderFailsWithOneLine) {
  TempFolder parent;
  const std::string appFolder = parent.AsAppFolder() + "gone/";
  CapturedStderr stderrText;

  EXPECT_FALSE(RunEndingWith(kDefaultSettings, appFolder));

  ExpectSaveFailureLine(stderrText.Text(), appFolder + "Fosk.INI");
  EXPECT_TRUE(parent.Names().empty());
}

TEST(SettingsSave, IntoAReadOnlyFolderFailsWithOneLineAndCreatesNothing) {
  InChildProcess(
      [] {
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
        CapturedStderr stderrText;

        EXPECT_FALSE(RunEndingWith(kDefaultSettings, folder.AsAppFolder()));

        ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
        EXPECT_TRUE(folder.Names().empty());
      },
      ChildUser::Ordinary);
}

TEST(SettingsSave, IntoAReadOnlyFileFailsWithOneLineAndKeepsItsBytes) {
  InChildProcess(
      [] {
        TempFolder folder;
        const auto path = folder.Path() / "Fosk.INI";
        WriteBytes(path, kDistinctBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        CapturedStderr stderrText;

        EXPECT_FALSE(RunEndingWith(kDefaultSettings, folder.AsAppFolder()));

        ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
        EXPECT_EQ(ReadBytes(path), kDistinctBytes);
      },
      ChildUser::Ordinary);
}

TEST(SettingsSave, ASuccessfulSavePrintsNothing) {
  TempFolder folder;
  CapturedStderr stderrText;
  EXPECT_TRUE(RunEndingWith(kDefaultSettings, folder.AsAppFolder()));
  EXPECT_EQ(stderrText.Text(), "");
}

}  // namespace
}  // namespace zelkomi::settings
