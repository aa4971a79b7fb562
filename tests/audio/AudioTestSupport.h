#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "MidiWriter.h"

namespace zelkomi::platform::testsupport {

using Bytes = std::vector<std::uint8_t>;

// The folder where the build puts the game and its media files.
inline std::filesystem::path MediaFolder() { return ZELKOMI_MEDIA_FOLDER; }

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zelkomi-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << path;
}

// A UTF-8 path as the game's command texts carry it.
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A short piece of square-lead notes at 100 beats a minute: four eighths and a half note,
// 2.4 s in all. The tempo is not the MIDI default, so a length read without it is wrong.
inline constexpr double kShortPieceSeconds = 2.4;
inline Bytes ShortPiece() {
  MidiWriter midi(480);
  midi.Tempo(0, 600'000);
  midi.Program(0, 0, 80);
  std::uint32_t tick = 0;
  for (const std::uint8_t key : std::initializer_list<std::uint8_t>{60, 64, 67, 72}) {
    midi.Note(tick, 240, 0, key, 110);
    tick += 240;
  }
  midi.Note(tick, 960, 0, 76, 110);
  midi.EndOfTrack(tick + 960);
  return midi.FileBytes();
}

}  // namespace zelkomi::platform::testsupport
