#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "diagnostics/Problem.h"
#include "platform/files/Folder.h"
#include "platform/files/LittleEndian.h"
#include "settings/SettingsLookup.h"
#include "settings/SettingsMerge.h"

namespace zelkomi::settings {

namespace {

using files::Descriptor;
using files::Links;
using files::MissingFolders;
using files::OpenedFile;
using files::OpenFolder;
using files::OpenRegularFile;

// The five leading fields in file order; the eight keys follow them.
constexpr std::array<std::int16_t SettingsRecord::*, 5> kLeadingFields{
    &SettingsRecord::stock, &SettingsRecord::timeLimit, &SettingsRecord::blastInterval,
    &SettingsRecord::whiteWins, &SettingsRecord::blackWins};

constexpr std::chrono::milliseconds kLockRetry{10};

void PutInt16(RecordBytes& bytes, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xFFu);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(files::LittleEndian(bytes, offset, 2));
}

// The fields in file order, as the pointers to them that encoding and decoding walk.
template <typename Record>  // SettingsRecord, const or not
auto FieldsInOrder(Record& record) {
  std::array<decltype(&record.stock), kRecordBytes / 2> fields{};
  std::size_t next = 0;
  for (const auto field : kLeadingFields) fields[next++] = &(record.*field);
  for (auto& key : record.keys) fields[next++] = &key;
  return fields;
}

void ReportUnreadable(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("the settings file \"" + path + "\" could not be read (" + reason +
                             "): the game plays with the defaults and leaves it as it is");
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("the settings could not be saved to \"" + path + "\": " + reason);
}

// The first 26 bytes of a file, or as many as it has.
struct StoredBytes {
  RecordBytes bytes{};
  std::size_t count = 0;
};

// The fields the bytes hold whole, each as a whole file's, over the defaults for the rest: a
// short file loses none of what it keeps, and half a field is no field.
SettingsRecord DecodeStored(const StoredBytes& stored) {
  SettingsRecord record = kDefaultSettings;
  const std::span<const std::uint8_t> bytes(stored.bytes.data(), stored.count);
  std::size_t offset = 0;
  for (std::int16_t* const field : FieldsInOrder(record)) {
    if (offset + 2 > bytes.size()) break;
    *field = GetInt16(bytes, offset);
    offset += 2;
  }
  return record;
}

// Nothing, with errno set, on a read error.
std::optional<StoredBytes> ReadRecordBytes(int file) {
  StoredBytes stored;
  while (stored.count < kRecordBytes) {
    const ssize_t result = ::pread(file, stored.bytes.data() + stored.count,
                                   kRecordBytes - stored.count, static_cast<off_t>(stored.count));
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return std::nullopt;
    if (result == 0) break;
    stored.count += static_cast<std::size_t>(result);
  }
  return stored;
}

enum class Flush { No, ToDisk };

// Writes the record at offset 0 and closes the file; the reason of a failure, else nothing.
std::optional<std::string> WriteRecordAndClose(Descriptor file, const SettingsRecord& record,
                                               Flush flush = Flush::No) {
  const RecordBytes bytes = EncodeSettings(record);
  std::optional<std::string> failure;
  std::size_t written = 0;
  while (written < bytes.size()) {
    // No truncation: whatever follows the record in a longer file stays where it is.
    const ssize_t result = ::pwrite(file.Get(), bytes.data() + written, bytes.size() - written,
                                    static_cast<off_t>(written));
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      failure = result < 0 ? std::strerror(errno) : "nothing could be written";
      break;
    }
    written += static_cast<std::size_t>(result);
  }
  if (!failure && flush == Flush::ToDisk && ::fsync(file.Get()) != 0)
    failure = std::strerror(errno);
  // A full disk or a network folder may only tell at the close.
  if (!file.Close() && !failure) failure = std::strerror(errno);
  return failure;
}

// How many names a new file's temporary copy tries before giving up: each is taken only by
// another process's copy left behind.
constexpr int kTemporaryNames = 16;

// Puts the whole file under its name, never over an entry another copy of the game (or
// anyone) made there meanwhile; where the file system cannot refuse that by itself, a hard
// link does it, and where it has no hard links either, a plain rename is all there is.
// 0, or the errno of the failure.
int MoveIntoPlace(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0) {
    ::unlinkat(folder, from.c_str(), 0);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

enum class NewFile { Written, MadeMeanwhile, Failed };
struct NewFileOutcome {
  NewFile result = NewFile::Failed;
  std::string reason;
};

// A new settings file appears whole or not at all: written under a temporary name in its
// folder, then renamed into place. A save that fails (a full disk) leaves nothing behind, so
// the next start finds no file rather than an empty, damaged one.
NewFileOutcome WriteNewFile(int folder, const std::string& name, const SettingsRecord& record) {
  OpenedFile opened;
  std::string temporary;
  for (int attempt = 0; attempt < kTemporaryNames && !opened.file; ++attempt) {
    temporary = "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    opened = OpenRegularFile(folder, temporary, O_RDWR | O_CREAT | O_EXCL, Links::Refuse);
    if (!opened.file && opened.error != EEXIST) break;
  }
  if (!opened.file) return {NewFile::Failed, opened.Reason()};
  if (const auto failure = WriteRecordAndClose(std::move(opened.file), record, Flush::ToDisk)) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return {NewFile::Failed, *failure};
  }
  const int error = MoveIntoPlace(folder, temporary, name);
  if (error == 0) return {NewFile::Written, {}};
  ::unlinkat(folder, temporary.c_str(), 0);
  if (error == EEXIST) return {NewFile::MadeMeanwhile, {}};
  return {NewFile::Failed, std::strerror(error)};
}

// Waits for another copy of the game that is saving into the same file. flock rather than
// fcntl: its lock belongs to the open file, so two openings in one process exclude each
// other as two processes do. False only when the lock stayed taken for the whole wait; a
// file system without locks is written without one rather than not at all.
bool WaitForLock(int file, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(file, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockRetry);
  }
}

}  // namespace

RecordBytes EncodeSettings(const SettingsRecord& record) {
  RecordBytes bytes{};
  std::size_t offset = 0;
  for (const std::int16_t* const field : FieldsInOrder(record)) {
    PutInt16(bytes, offset, *field);
    offset += 2;
  }
  return bytes;
}

SettingsRecord DecodeSettings(std::span<const std::uint8_t, kRecordBytes> bytes) {
  StoredBytes stored{{}, kRecordBytes};
  std::copy(bytes.begin(), bytes.end(), stored.bytes.begin());
  return DecodeStored(stored);
}

LoadedSettings ReadSettingsFile(const std::string& folder) {
  LoadedSettings loaded{folder, StoredState::Absent, kDefaultSettings};
  // A folder that cannot be reached or listed holds no settings file.
  const Descriptor folderFd = OpenFolder(folder);
  if (!folderFd) return loaded;
  const std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  if (!found) return loaded;

  const std::string path = folder + found->name;
  const OpenedFile opened = OpenRegularFile(folderFd.Get(), found->name, O_RDONLY, Links::Refuse);
  if (!opened.file) {
    // Gone since the listing: as if it had never been there.
    if (opened.error == ENOENT && !opened.link) return loaded;
    ReportUnreadable(path, opened.Reason());
    loaded.state = StoredState::Unreadable;
    return loaded;
  }
  const std::optional<StoredBytes> stored = ReadRecordBytes(opened.file.Get());
  if (!stored) {
    ReportUnreadable(path, std::strerror(errno));
    loaded.state = StoredState::Unreadable;
    return loaded;
  }
  loaded.state = stored->count < kRecordBytes ? StoredState::Short : StoredState::Whole;
  loaded.record = DecodeStored(*stored);
  return loaded;
}

bool SaveSettings(const SettingsRecord& record, const LoadedSettings& start,
                  std::chrono::milliseconds lockWait) {
  if (start.folder.empty()) {
    ReportSaveFailure(std::string(kSettingsFileName), "there is no folder to keep it in");
    return false;
  }
  const Descriptor folderFd =
      OpenFolder(start.folder, start.makeFolder ? MissingFolders::Create : MissingFolders::Fail);
  if (!folderFd) {
    ReportSaveFailure(start.folder + std::string(kSettingsFileName), std::strerror(errno));
    return false;
  }
  std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  if (start.state == StoredState::Unreadable) {
    const std::string name = found ? found->name : std::string(kSettingsFileName);
    ReportSaveFailure(start.folder + name, "it could not be read at the start and stays as it is");
    return false;
  }
  if (!found) {
    const std::string path = start.folder + std::string(kSettingsFileName);
    const NewFileOutcome outcome =
        WriteNewFile(folderFd.Get(), std::string(kSettingsFileName), record);
    if (outcome.result == NewFile::Written) return true;
    if (outcome.result == NewFile::Failed) {
      ReportSaveFailure(path, outcome.reason);
      return false;
    }
    // Another copy of the game saved first: this run's doings go on top of its record.
    found = FindSettingsFile(folderFd.Get());
    if (!found) {
      ReportSaveFailure(path, "another process keeps changing it");
      return false;
    }
  }

  const std::string path = start.folder + found->name;
  OpenedFile opened = OpenRegularFile(folderFd.Get(), found->name, O_RDWR, Links::Refuse);
  if (!opened.file) {
    ReportSaveFailure(path, opened.Reason());
    return false;
  }
  if (!WaitForLock(opened.file.Get(), lockWait)) {
    ReportSaveFailure(path, "another copy of the game kept it locked");
    return false;
  }
  // What the file holds now, under the lock: another copy may have saved since this run began.
  const std::optional<StoredBytes> stored = ReadRecordBytes(opened.file.Get());
  if (!stored) {
    ReportSaveFailure(path, std::string("it could not be read: ") + std::strerror(errno));
    return false;
  }
  // Written in place, so a longer file keeps its tail, and a short one becomes whole.
  const SettingsRecord merged = MergeRun(DecodeStored(*stored), start.record, record);
  if (const std::optional<std::string> failure =
          WriteRecordAndClose(std::move(opened.file), merged)) {
    ReportSaveFailure(path, *failure);
    return false;
  }
  return true;
}

}  // namespace zelkomi::settings
