#pragma once

#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "assets/audio/MidiWriter.h"
#include "platform/music/SoundLibrary.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::platform::testsupport {

// The folder where the build puts the game and its media files.
inline std::filesystem::path MediaFolder() { return ZELKOMI_MEDIA_FOLDER; }

using media::MidiWriter;
using zelkomi::testsupport::Bytes;
using zelkomi::testsupport::CapturedStderr;
using zelkomi::testsupport::PathFromUtf8;
using zelkomi::testsupport::ReadBytes;
using zelkomi::testsupport::TempFolder;
using zelkomi::testsupport::Utf8;
using zelkomi::testsupport::WriteBytes;

inline constexpr double kFrameRate = 44100;
inline std::uint64_t Frames(double seconds) {
  return static_cast<std::uint64_t>(seconds * kFrameRate);
}

// What the sound module tells of itself, asked through its table (the sound starts at the
// first question, as at the first command).
inline std::uint64_t MixedFrames() {
  const sound::ModuleApi* module = Sound().module;
  return module != nullptr ? module->mixedFrames() : 0;
}
inline bool AudioOutputOpen() {
  const sound::ModuleApi* module = Sound().module;
  return module != nullptr && module->outputOpen();
}
inline int BlastsSounding() {
  const sound::ModuleApi* module = Sound().module;
  return module != nullptr ? module->soundsPlaying() : 0;
}

// Waits for a condition that another thread brings about; the deadline only bounds the wait.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A named pipe in a test's folder. Opening it to read waits for a writer; Unblock lets such an
// open (and the read after it, which then meets the end) return, so a faulty test still ends.
class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
  }
  const std::filesystem::path& Path() const { return path_; }
  void Unblock() const {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }

 private:
  std::filesystem::path path_;
};

// Lines written on stderr, counted by their ends.
inline std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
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

// The soundfonts the synthesiser would play with, in the mixer's order.
inline std::vector<std::string> SoundFontsInUse() {
  std::vector<std::string> paths;
  Mix_EachSoundFont(
      [](const char* path, void* found) {
        static_cast<std::vector<std::string>*>(found)->emplace_back(path);
        return 0;  // on to the next
      },
      &paths);
  return paths;
}

}  // namespace zelkomi::platform::testsupport
