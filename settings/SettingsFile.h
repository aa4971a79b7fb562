#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "settings/SettingsRecord.h"

namespace zelkomi::settings {

using RecordBytes = std::array<std::uint8_t, kRecordBytes>;

// The record as the file holds it: the thirteen fields in order, each two bytes,
// little-endian, whatever the machine's own byte order and padding.
RecordBytes EncodeSettings(const SettingsRecord& record);
SettingsRecord DecodeSettings(std::span<const std::uint8_t, kRecordBytes> bytes);

// What a folder's settings file held when the run began.
enum class StoredState {
  Whole,       // 26 bytes or more: the record as stored
  Short,       // fewer than 26: the fields it holds whole, the defaults for the rest; the
               // exit makes it whole
  Absent,      // no settings file: the defaults; the exit makes "Fosk.INI"
  Unreadable,  // there, but no record came out of it (no permission to read, a read error, a
               // pipe, a device, a symbolic link): the defaults, and the exit leaves it as it is
};

// A run's starting point, kept until its exit so that the save knows what the run changed.
struct LoadedSettings {
  std::string folder;  // whose settings file this run reads and writes, UTF-8, ending in '/'
  StoredState state = StoredState::Absent;
  SettingsRecord record;    // what the run starts with
  bool makeFolder = false;  // the folder is made at the save when it is not there yet
};

// How long an exit waits for another copy of the game that is saving into the same file.
inline constexpr std::chrono::milliseconds kSaveLockWait{3000};

// Reads the first 26 bytes of the folder's settings file, values taken as stored; the fields a
// short file lacks are the defaults. The file is not changed; one that is there but cannot be
// read (a symbolic link is never followed) is told in one line on standard error.
LoadedSettings ReadSettingsFile(const std::string& folder);

// Writes this run's record at the start of the settings file of start.folder, under a lock,
// merged with what the file holds by then (see MergeRun), so that another copy of the game
// that saved meanwhile loses nothing. Makes "Fosk.INI" when there is no file (written whole
// under a temporary name and renamed into place, so a failed save leaves no file), and mends
// a short one; a longer file keeps its length and the bytes after the record. Nothing is
// ever written through a symbolic link, and a file that was unreadable at the start is left
// as it is. Every failure is told in one line on standard error and gives false; nothing here
// waits longer than lockWait.
bool SaveSettings(const SettingsRecord& record, const LoadedSettings& start,
                  std::chrono::milliseconds lockWait = kSaveLockWait);

}  // namespace zelkomi::settings
