#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "diagnostics/Problem.h"
#include "settings/Folder.h"
#include "settings/SettingsLookup.h"
#include "settings/SettingsMerge.h"

namespace zelkomi::settings {

namespace {

// The fields in file order, so encoding and decoding walk the same list.
constexpr std::array<std::int16_t SettingsRecord::*, 5> kLeadingFields{
    &SettingsRecord::stock, &SettingsRecord::timeLimit, &SettingsRecord::blastInterval,
    &SettingsRecord::whiteWins, &SettingsRecord::blackWins};

constexpr std::chrono::milliseconds kLockRetry{10};

void PutInt16(RecordBytes& bytes, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xFFu);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetInt16(std::span<const std::uint8_t, kRecordBytes> bytes, std::size_t offset) {
  const auto bits = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  return static_cast<std::int16_t>(bits);
}

void ReportUnreadable(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("the settings file \"" + path + "\" could not be read (" + reason +
                             "): the game plays with the defaults and leaves it as it is");
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("the settings could not be saved to \"" + path + "\": " + reason);
}

// The first 26 bytes of a file, or as many as it has; nothing with errno set on a read error.
struct StoredBytes {
  RecordBytes bytes{};
  std::size_t count = 0;
};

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

// Writes the record at offset 0 and closes the file; the reason of a failure, else nothing.
std::optional<std::string> WriteRecordAndClose(Descriptor file, const SettingsRecord& record) {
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
  // A full disk or a network folder may only tell at the close.
  if (!file.Close() && !failure) failure = std::strerror(errno);
  return failure;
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
  for (const auto field : kLeadingFields) {
    PutInt16(bytes, offset, record.*field);
    offset += 2;
  }
  for (const std::int16_t key : record.keys) {
    PutInt16(bytes, offset, key);
    offset += 2;
  }
  return bytes;
}

SettingsRecord DecodeSettings(std::span<const std::uint8_t, kRecordBytes> bytes) {
  SettingsRecord record;
  std::size_t offset = 0;
  for (const auto field : kLeadingFields) {
    record.*field = GetInt16(bytes, offset);
    offset += 2;
  }
  for (std::int16_t& key : record.keys) {
    key = GetInt16(bytes, offset);
    offset += 2;
  }
  return record;
}

LoadedSettings ReadSettingsFile(const std::string& folder) {
  LoadedSettings loaded{folder, StoredState::Absent, kDefaultSettings};
  // A folder that cannot be reached or listed holds no settings file.
  const Descriptor folderFd = OpenFolder(folder);
  if (!folderFd) return loaded;
  const std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  if (!found) return loaded;

  const std::string path = folder + found->name;
  const OpenedFile opened = OpenRegularFile(folderFd.Get(), found->name, O_RDONLY);
  if (!opened.file) {
    // Gone since the listing: as if it had never been there.
    if (opened.error == ENOENT) return loaded;
    ReportUnreadable(path, opened.Reason());
    loaded.state = StoredState::Unreadable;
    return loaded;
  }
  const std::optional<StoredBytes> stored = ReadRecordBytes(opened.file.Get());
  if (!stored) {
    ReportUnreadable(path, std::strerror(errno));
    loaded.state = StoredState::Unreadable;
  } else if (stored->count < kRecordBytes) {
    // Its missing fields would be zero: a record read only in part is not trusted.
    loaded.state = StoredState::Short;
  } else {
    loaded.state = StoredState::Whole;
    loaded.record = DecodeSettings(stored->bytes);
  }
  return loaded;
}

bool SaveSettings(const SettingsRecord& record, const LoadedSettings& start,
                  std::chrono::milliseconds lockWait) {
  const Descriptor folderFd =
      OpenFolder(start.folder, start.makeFolder ? MissingFolders::Create : MissingFolders::Fail);
  if (!folderFd) {
    ReportSaveFailure(start.folder + std::string(kSettingsFileName), std::strerror(errno));
    return false;
  }
  const std::optional<FoundSettingsFile> found = FindSettingsFile(folderFd.Get());
  const std::string name = found ? found->name : std::string(kSettingsFileName);
  const std::string path = start.folder + name;
  if (start.state == StoredState::Unreadable) {
    ReportSaveFailure(path, "it could not be read at the start and stays as it is");
    return false;
  }

  OpenedFile opened = OpenRegularFile(folderFd.Get(), name, found ? O_RDWR : O_RDWR | O_CREAT);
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
  // A new or short file gets this run's record whole.
  const SettingsRecord merged = stored->count == kRecordBytes
                                    ? MergeRun(DecodeSettings(stored->bytes), start.record, record)
                                    : record;
  if (const std::optional<std::string> failure =
          WriteRecordAndClose(std::move(opened.file), merged)) {
    ReportSaveFailure(path, *failure);
    return false;
  }
  return true;
}

}  // namespace zelkomi::settings
