#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/SettingsRecord.h"

namespace zelkomi::settings {

// The name a new settings file gets; an existing one may be spelt in any mix of case.
inline constexpr std::string_view kSettingsFileName = "Fosk.INI";

using RecordBytes = std::array<std::uint8_t, kRecordBytes>;

// The record as the file holds it: the thirteen fields in order, each two bytes,
// little-endian, whatever the machine's own byte order and padding.
RecordBytes EncodeSettings(const SettingsRecord& record);
SettingsRecord DecodeSettings(std::span<const std::uint8_t, kRecordBytes> bytes);

// The settings file in appFolder: a regular file (or a link to one) named "Fosk.ini" in any
// mix of case. With several, "Fosk.INI" itself wins, else the first name in sorted order.
// A folder that cannot be listed holds nothing.
std::optional<std::filesystem::path> FindSettingsFile(const std::string& appFolder);

// Fills the record from the first 26 bytes of the settings file, values taken as stored.
// Without a file, or with one that cannot be read in full, the record gets the defaults;
// the file itself is not touched.
void LoadSettings(SettingsRecord& record, const std::string& appFolder);

// Writes the 26 bytes at the start of the settings file, creating "Fosk.INI" when there is
// none; a longer file keeps its length and the bytes after the record. A failure is told in
// one line on standard error and gives false.
bool SaveSettings(const SettingsRecord& record, const std::string& appFolder);

}  // namespace zelkomi::settings
