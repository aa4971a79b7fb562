#pragma once

#include <SDL_mixer.h>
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

#include "assets/audio/MidiWriter.h"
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
