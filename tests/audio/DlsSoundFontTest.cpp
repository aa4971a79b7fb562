#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// CTest names a DLS soundfont of the build's making in SDL_SOUNDFONTS for this executable (a
// sine for General MIDI's piano, see make_test_dls.cpp): the synthesiser cannot make a subset
// of it and loads it whole, through the DLS loader, and the tune sounds with it. SDL's disk
// driver (run faster than real time by CTest's SDL_DISKAUDIODELAY) writes what is mixed.
// Like the game, this executable links no SDL_mixer: FluidSynth and libinstpatch come only
// with the sound module, which holds libinstpatch's start back until such a load.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// Four half notes on the piano: two seconds of the soundfont's only instrument.
Bytes PianoNotes() {
  MidiWriter midi(480);
  midi.Program(0, 0, 0);
  std::uint32_t tick = 0;
  for (const std::uint8_t key : std::initializer_list<std::uint8_t>{57, 64, 69, 76}) {
    midi.Note(tick, 480, 0, key, 110);
    tick += 480;
  }
  midi.EndOfTrack(tick);
  return midi.FileBytes();
}

TEST(DlsSoundFont, TheTuneSoundsWithIt) {
  TempFolder folder;
  WriteBytes(folder.Path() / "piano.mid", PianoNotes());
  const auto output = folder.Path() / "output.raw";
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

  MusicDevice().Open(Utf8(folder.Path() / "piano.mid"), kMusicAlias);
  // The sound has started: its libraries are the module's own, out of the program's sight, so
  // FluidSynth's calls of libinstpatch's start and end go to the module's stand-ins.
  ASSERT_NE(Sound().module, nullptr);
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "fluid_synth_sfload"), nullptr) << "FluidSynth linked in";
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "ipatch_init"), nullptr) << "libinstpatch linked in";
  MusicDevice().PlayFromStart(kMusicAlias);
  EXPECT_TRUE(WaitUntil([] { return MusicDevice().IsStopped(kMusicAlias); }, 60s));
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }, 60s));
  MusicDevice().Close(kMusicAlias);

  // Frames with a clear sound on either channel, far above FluidSynth's dither: most of the
  // notes' two seconds.
  const Bytes bytes = ReadBytes(output);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<std::uint8_t*>(samples.data()));
  std::uint64_t loudFrames = 0;
  int peak = 0;
  for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
    const int loudest = std::max(std::abs(int{samples[at]}), std::abs(int{samples[at + 1]}));
    peak = std::max(peak, loudest);
    if (loudest > 1000) ++loudFrames;
  }
  EXPECT_GT(loudFrames, Frames(1.5)) << "of " << samples.size() / 2 << " frames, peak " << peak;
}

}  // namespace
}  // namespace zelkomi::platform
