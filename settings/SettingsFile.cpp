#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "diagnostics/Problem.h"
#include "settings/AppFolder.h"

namespace zelkomi::settings {

namespace {

// The fields in file order, so encoding and decoding walk the same list.
constexpr std::array<std::int16_t SettingsRecord::*, 5> kLeadingFields{
    &SettingsRecord::stock, &SettingsRecord::timeLimit, &SettingsRecord::blastInterval,
    &SettingsRecord::whiteWins, &SettingsRecord::blackWins};

void PutInt16(RecordBytes& bytes, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xFFu);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t GetInt16(std::span<const std::uint8_t, kRecordBytes> bytes, std::size_t offset) {
  const auto bits = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  return static_cast<std::int16_t>(bits);
}

bool IsSettingsFileName(std::string_view name) {
  constexpr std::string_view lookupName = "fosk.ini";
  const auto lowerAscii = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(name, lookupName, {}, lowerAscii);
}

// What went wrong in the last system call, for the one line a failed save prints.
std::string LastError() { return std::strerror(errno); }

void ReportSaveFailure(const std::filesystem::path& path, const std::string& reason) {
  diagnostics::ReportProblem("the settings could not be saved to \"" + Utf8FromPath(path) +
                             "\": " + reason);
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

std::optional<std::filesystem::path> FindSettingsFile(const std::string& appFolder) {
  const std::filesystem::path folder = PathFromUtf8(appFolder.empty() ? "." : appFolder);
  std::vector<std::string> matches;
  std::error_code error;
  for (auto entry = std::filesystem::directory_iterator(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = Utf8FromPath(entry->path().filename());
    std::error_code typeError;
    if (IsSettingsFileName(name) && entry->is_regular_file(typeError)) matches.push_back(name);
  }
  if (error || matches.empty()) return std::nullopt;

  // A case-sensitive folder may hold several spellings; pick one the same way every time.
  const auto exact = std::ranges::find(matches, kSettingsFileName);
  const std::string chosen = exact != matches.end() ? *exact : std::ranges::min(matches);
  return PathFromUtf8(appFolder + chosen);
}

void LoadSettings(SettingsRecord& record, const std::string& appFolder) {
  const std::optional<std::filesystem::path> path = FindSettingsFile(appFolder);
  if (!path) {
    ResetSettings(record);
    return;
  }
  std::ifstream file(*path, std::ios::binary);
  RecordBytes bytes{};
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A record read only in part is not trusted: its missing fields would be zero.
  if (file.gcount() == static_cast<std::streamsize>(bytes.size())) {
    record = DecodeSettings(bytes);
  } else {
    ResetSettings(record);
  }
}

bool SaveSettings(const SettingsRecord& record, const std::string& appFolder) {
  const std::filesystem::path path = FindSettingsFile(appFolder).value_or(
      PathFromUtf8(appFolder + std::string(kSettingsFileName)));
  // No O_TRUNC: whatever follows the record in a longer file stays where it is.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    ReportSaveFailure(path, LastError());
    return false;
  }
  const RecordBytes bytes = EncodeSettings(record);
  std::size_t written = 0;
  std::string failure;
  while (written < bytes.size()) {
    const ssize_t result = ::pwrite(descriptor, bytes.data() + written, bytes.size() - written,
                                    static_cast<off_t>(written));
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) {
      failure = result < 0 ? LastError() : "nothing could be written";
      break;
    }
    written += static_cast<std::size_t>(result);
  }
  // A full disk or a network folder may only tell at the close.
  if (::close(descriptor) != 0 && failure.empty()) failure = LastError();
  if (!failure.empty()) {
    ReportSaveFailure(path, failure);
    return false;
  }
  return true;
}

}  // namespace zelkomi::settings
