/*
 * Runs the load and save of the settings file against real folders, files and kernel objects, and
 * checks the bytes on disk, the names in the folder and the text on stderr. Most tests follow one
 * run of the program: ReadSettingsFile gives a LoadedSettings, which SaveSettings then takes along
 * with the record to store. The state found at the load decides what the save may do: an absent or
 * short file gets written, an unreadable one is left alone. Tests that depend on file permissions
 * run in a child process as an ordinary user, and each test works in a TempFolder of its own.
 */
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

#include "settings/AppFolder.h"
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
  // The load runs first, as its result is an argument of the save. Only the outcome of the save is
  // returned; what the load made of the file shows just through what the save does with it.
  return SaveSettings(record, ReadSettingsFile(folder));
}

// Encoding and decoding are each held against fixed bytes. A round trip alone would still pass if
// both sides swapped the same two fields or the same two bytes.
TEST(SettingsBytes, FieldsAreLittleEndianInTableOrder) {
  EXPECT_EQ(BytesOf(kDistinctRecord), kDistinctBytes);
  EXPECT_EQ(BytesOf(kDefaultSettings), kDefaultFileBytes);

  RecordBytes raw{};
  // std::copy does not look at the size of its target, so kDistinctBytes must be no longer than
  // RecordBytes.
  std::copy(kDistinctBytes.begin(), kDistinctBytes.end(), raw.begin());
  EXPECT_EQ(DecodeSettings(raw), kDistinctRecord);
}

TEST(SettingsFile, FirstSaveOfTheDefaultsCreatesFoskINIWithTheDefaultBytes) {
  TempFolder folder;
  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());

  ASSERT_TRUE(SaveSettings(start.record, start));

  // The whole list of names is compared, so a helper file left behind by the save would fail here
  // too.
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

  // Each pair of bytes is a signed 16-bit number, low byte first: FF 7F is 0x7FFF or 32767, 00 80
  // is 0x8000 or -32768, FB FF is 0xFFFB or -5, and 00 01 is 256. The 26 bytes make 13 fields,
  // five single ones and eight key codes.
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

// Besides the plain records, these hold both ends of the 16-bit range in every field, and values
// that trip up careless byte handling: 255 is stored as FF 00 and would come back as -1 if its low
// byte were taken as signed.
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

// The save must write over the first 26 bytes in place. The file has 26 + 11 = 37 bytes before and
// after; cutting it at the record's end, or putting a new file in its place, would lose the tail.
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
  // The parameter is the number of bytes kept from the front of kDistinctBytes and must not exceed
  // its size, or the end iterator would lie outside the data. Zero gives a file that exists but is
  // empty, which is not the same case as no file.
  Bytes Stored() const {
    return Bytes(kDistinctBytes.begin(),
                 kDistinctBytes.begin() + static_cast<std::ptrdiff_t>(GetParam()));
  }
};

// The load never repairs a short file: the bytes are still the cut ones afterwards. Nor does it
// use the fields that are there, as even 25 good bytes give the defaults throughout.
TEST_P(ShortSettingsFile, GivesTheDefaultsAndStaysAsItIs) {
  TempFolder folder;
  const auto path = folder.Path() / "Fosk.INI";
  WriteBytes(path, Stored());

  const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

  EXPECT_EQ(loaded.state, StoredState::Short);
  EXPECT_EQ(loaded.record, kDefaultSettings);
  EXPECT_EQ(ReadBytes(path), Stored());
}

// Damaged, not unreadable: the exit writes the run's record over it, whole.
TEST_P(ShortSettingsFile, BecomesTheRunsWholeRecordAtExit) {
  TempFolder folder;
  const auto path = folder.Path() / "fosk.ini";
  WriteBytes(path, Stored());
  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  // The capture starts after the load, so only what the save prints is held against the empty
  // text.
  CapturedStderr stderrText;

  ASSERT_TRUE(SaveSettings(kPlayedRecord, start));

  EXPECT_EQ(ReadBytes(path), BytesOf(kPlayedRecord));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"fosk.ini"});
  EXPECT_EQ(stderrText.Text(), "");
}

// An empty file, half of the first field, and one byte less than a whole record.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortSettingsFile, ::testing::Values(0u, 1u, 25u));

TEST(SettingsFile, AnUnreadableFileGivesTheDefaultsAndStaysAsItIs) {
  // Permission bits do not hold back root, so the body runs as an ordinary user. The folder is
  // made inside the child, because chmod works only for the owner of a file.
  InChildProcess(
      [] {
        TempFolder folder;
        const auto path = folder.Path() / "Fosk.INI";
        WriteBytes(path, kDistinctBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);

        const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());

        // The mode is given back before the bytes are compared, as ReadBytes could not open the
        // file either. It must come after the load, which would otherwise find a readable file.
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
        // Mode 0200 still lets the owner open the file for writing, so the system would not stop
        // the save. The refusal has to come from the Unreadable state that the load hands on in
        // start.
        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
        const std::string shownPath = folder.AsAppFolder() + "Fosk.INI";

        CapturedStderr loadText;
        const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
        ExpectUnreadableLine(loadText.Text(), shownPath);
        EXPECT_NE(loadText.Text().find(std::strerror(EACCES)), std::string::npos);
        EXPECT_EQ(start.state, StoredState::Unreadable);

        // The save gets a capture of its own, so that its line is checked apart from the one the
        // load printed.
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
// first bytes (address 0) can never be read.
TEST(SettingsFile, AFileWithAReadErrorIsUnreadableAndLeftAlone) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  TempFolder folder;
  // Opening this file works and it counts as a regular one, so the failure comes from the read
  // itself. That is a different path through the load than a refused open, hence the check for EIO
  // rather than EACCES.
  std::filesystem::create_symlink("/proc/self/mem", folder.Path() / "Fosk.INI");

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
  // Asks for the link itself, which shows that the save did not put a new file in its place.
  EXPECT_EQ(std::filesystem::read_symlink(folder.Path() / "Fosk.INI"), "/proc/self/mem");
}

// Things that may carry the settings file's name but hold no record: opening a pipe or a
// device could wait for ever, or write into nowhere. Each is refused, at the load and at
// the exit, in one line each time, and stays what it was.
struct OddEntry {
  // The label becomes part of the test's name, so it has to be unique and made of letters and
  // digits. The name is the spelling used in the folder, and make is called with the full path to
  // create the entry there.
  std::string label;
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest finds this by its name and parameter types, and uses it to show the parameter in
// messages in place of its raw bytes.
void PrintTo(const OddEntry& entry, std::ostream* out) { *out << entry.label; }

void MakePipe(const std::filesystem::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
}

void MakeLinkTo(const std::filesystem::path& target, const std::filesystem::path& path) {
  // A link keeps its target as text, and a relative one is resolved from the folder of the link.
  // So "pipe" means the pipe beside the link, whatever the current folder is.
  std::filesystem::create_symlink(target, path);
}

void MakeSocket(const std::filesystem::path& path) {
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The length must be less than the array, not equal to it, to leave room for the closing zero
  // that strcpy writes. With the 108 bytes of Linux, the longest path that fits has 107.
  ASSERT_LT(path.native().size(), sizeof address.sun_path) << path;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);  // kept open: a socket that answers
}

std::string EntryKind(const std::filesystem::path& path) {
  struct stat status {};
  // lstat looks at the entry itself where stat would follow a link. A link is told together with
  // its target, so one that was replaced and one that was pointed elsewhere both give a different
  // text. A regular file gives "other", which sets it apart from the entries made here.
  if (::lstat(path.c_str(), &status) != 0) return "gone";
  if (S_ISLNK(status.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  if (S_ISFIFO(status.st_mode)) return "pipe";
  if (S_ISSOCK(status.st_mode)) return "socket";
  return "other";
}

class OddSettingsEntry : public ::testing::TestWithParam<OddEntry> {};

TEST_P(OddSettingsEntry, IsRefusedWithoutWaitingAndStaysAsItWas) {
  const OddEntry& entry = GetParam();
  // The listener that MakeSocket leaves open goes away with the child process.
  InChildProcess([&entry] {
    TempFolder folder;
    const auto path = folder.Path() / entry.name;
    entry.make(path);
    const std::string kind = EntryKind(path);
    const std::string shownPath = folder.AsAppFolder() + entry.name;

    CapturedStderr loadText;
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    ExpectUnreadableLine(loadText.Text(), shownPath);
    EXPECT_NE(loadText.Text().find("not a regular file"), std::string::npos) << loadText.Text();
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
    // Loaded while the folder is still empty, so start says Absent and gives the save no reason to
    // hold back. The refusal must then come from what the save itself finds.
    const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
    ASSERT_EQ(start.state, StoredState::Absent);
    const auto path = folder.Path() / entry.name;
    entry.make(path);
    const std::string kind = EntryKind(path);
    // Taken after the entry is made, since LinkToAPipe puts two names in the folder, the link and
    // its pipe.
    const std::vector<std::string> names = folder.Names();

    CapturedStderr saveText;
    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));
    // The line must name the spelling that is there now. For PipeInLowerCase that is "fosk.ini",
    // though the load found nothing, so the save has to look through the folder again.
    ExpectSaveFailureLine(saveText.Text(), folder.AsAppFolder() + entry.name);
    EXPECT_NE(saveText.Text().find("not a regular file"), std::string::npos) << saveText.Text();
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
  // One name in the list means that the save wrote to the spelling it found and did not add a
  // "Fosk.INI" beside it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{GetParam()});
  EXPECT_EQ(ReadBytes(path), kDefaultFileBytes);
}

INSTANTIATE_TEST_SUITE_P(Names, SettingsFileSpelling,
                         ::testing::Values("Fosk.INI", "Fosk.ini", "fosk.ini", "FOSK.INI",
                                           "fOsK.iNi"));

TEST(SettingsFile, NamesThatOnlyLookAlikeAreNotTheSettingsFile) {
  TempFolder folder;
  // One near miss of each kind: something after the name, a letter short, something before it,
  // another character where the dot belongs, and a space at the end.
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
  // In the first case "Fosk.INI" wins although "FOSK.INI" sorts before it. In the second it is
  // missing, and "FOSK.ini" comes first because capitals sort before small letters. In the third a
  // pipe has the preferred name, but the regular file goes first.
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
      // In the first case the stocks are 1 for "fosk.ini", 2 for "Fosk.INI" and 3 for "FOSK.INI",
      // so a loaded stock of 2 proves the choice. Counting starts at 1, as a name missing from the
      // map would read as 0.
      record.stock = stockOf[name] = stock++;
      WriteBytes(folder.Path() / name, BytesOf(record));
    }
    for (const std::string& name : c.pipes) MakePipe(folder.Path() / name);

    CapturedStderr stderrText;
    const LoadedSettings loaded = ReadSettingsFile(folder.AsAppFolder());
    EXPECT_EQ(loaded.state, StoredState::Whole) << c.chosen;
    EXPECT_EQ(loaded.record.stock, stockOf[c.chosen]) << c.chosen;
    // The pipes that were passed over are not worth a message when a regular file was found.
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
  // The folder's spelling is not taken over for the new file, so both names stand side by side.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Fosk.INI", "Fosk.ini"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Fosk.ini"));
  EXPECT_EQ(ReadBytes(folder.Path() / "Fosk.INI"), kDefaultFileBytes);
}

TEST(SettingsFile, ALinkToAFileIsFollowedForLoadAndSave) {
  TempFolder folder;
  const auto target = folder.Path() / "elsewhere.bin";
  WriteBytes(target, kDistinctBytes);
  std::filesystem::create_symlink(target, folder.Path() / "fosk.ini");

  const LoadedSettings start = ReadSettingsFile(folder.AsAppFolder());
  EXPECT_EQ(start.record, kDistinctRecord);

  ASSERT_TRUE(SaveSettings(kDefaultSettings, start));
  // A save that renamed a new file over the name would turn the link into a regular file and leave
  // the target with its old bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "fosk.ini"));
  EXPECT_EQ(ReadBytes(target), kDefaultFileBytes);
}

TEST(SettingsFile, WorksInAFolderWithJapaneseLettersAndSpaces) {
  TempFolder parent;
  // The closing '/' belongs to the value, since the file name is appended to it directly.
  const std::string appFolder = parent.AsAppFolder() + "ゲーム 設定 フォルダ/";
  std::filesystem::create_directory(PathFromUtf8(appFolder));

  ASSERT_TRUE(RunEndingWith(kDistinctRecord, appFolder));
  EXPECT_EQ(ReadBytes(PathFromUtf8(appFolder + "Fosk.INI")), kDistinctBytes);

  EXPECT_EQ(ReadSettingsFile(appFolder).record, kDistinctRecord);
}

TEST(SettingsSave, IntoAFolderNamedFoskINIFailsWithOneLineAndChangesNothing) {
  TempFolder folder;
  // Unlike a folder called "Fosk.ini", this one holds the very name that a new settings file would
  // get, so the save has nowhere to write.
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
    // Fills the only page after the load is done. The 4096 bytes match the 4k of the mount, and
    // the save then fails with ENOSPC.
    WriteBytes(folder.Path() / "filler", Bytes(4096, 0xAA));
    CapturedStderr stderrText;

    EXPECT_FALSE(SaveSettings(kPlayedRecord, start));

    ExpectSaveFailureLine(stderrText.Text(), folder.AsAppFolder() + "Fosk.INI");
    EXPECT_NE(stderrText.Text().find(std::strerror(ENOSPC)), std::string::npos)
        << stderrText.Text();
  });
  // Seen from outside the child, the folder under the mount is still empty: neither the filler nor
  // a settings file went to the real disk.
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SettingsSave, IntoAMissingFolderFailsWithOneLine) {
  TempFolder parent;
  const std::string appFolder = parent.AsAppFolder() + "gone/";
  CapturedStderr stderrText;

  // RunEndingWith passes the load's result on without setting makeFolder, so the save reports the
  // missing folder and does not create it.
  EXPECT_FALSE(RunEndingWith(kDefaultSettings, appFolder));

  ExpectSaveFailureLine(stderrText.Text(), appFolder + "Fosk.INI");
  EXPECT_TRUE(parent.Names().empty());
}

TEST(SettingsSave, IntoAReadOnlyFolderFailsWithOneLineAndCreatesNothing) {
  InChildProcess(
      [] {
        TempFolder folder;
        // Mode 0555 lets the folder be listed but takes no new entries, so the search for the file
        // works and creating it fails.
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
        // The file can still be read, so the load succeeds and the failure belongs to the save
        // alone. It also means that ReadBytes needs no change of mode afterwards.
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
  // Covers the load as well, so finding no file must pass without a word too.
  CapturedStderr stderrText;
  EXPECT_TRUE(RunEndingWith(kDefaultSettings, folder.AsAppFolder()));
  EXPECT_EQ(stderrText.Text(), "");
}

}  // namespace
}  // namespace zelkomi::settings
