#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/music/BlastSound.h"
#include "platform/music/MciCommand.h"
#include "platform/music/Music.h"
#include "tests/audio/AudioTestSupport.h"

// With no audio device at all (SDL_AUDIODRIVER=nonexistent) the game goes on silent.
namespace zelkomi::platform {
namespace {

using namespace testsupport;

TEST(NoDeviceTest, EveryCommandFailsWithOneLineOnStderr) {
  const std::string tune = Utf8(MediaFolder() / kMusicFileName);
  const std::string blast = Utf8(MediaFolder() / kBlastFileName);
  CapturedStderr captured;

  EXPECT_EQ(MciSendString("open \"" + tune + "\" type sequencer alias \"midifile\"", nullptr, 0),
            static_cast<int>(MciError::NoAudioDevice));
  for (const char* command :
       {"play \"midifile\" from 0", "stop \"midifile\"", "close \"midifile\""}) {
    EXPECT_NE(MciSendString(command, nullptr, 0), 0) << command;
  }
  for (int round = 0; round < 3; ++round) {
    MusicDevice().Open(tune, kMusicAlias);
    MusicDevice().PlayFromStart(kMusicAlias);
    EXPECT_EQ(MusicDevice().StatusMode(kMusicAlias), std::string(256, '\0'));
    EXPECT_FALSE(MusicDevice().IsStopped(kMusicAlias));
    PlayBlastSound(blast);
    MusicDevice().Stop(kMusicAlias);
    MusicDevice().Close(kMusicAlias);
  }

  // The sound libraries' own complaints stay out of it: the one line is the game's.
  const std::string printed = captured.Text();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_TRUE(printed.starts_with("zelkomi: no audio device (")) << printed;
  EXPECT_TRUE(printed.ends_with("); playing without sound\n")) << printed;
}

// Silent, the game lets SDL's audio go: a driver's own thread would go on waking the process
// (ALSA's looks for devices ten times a second).
TEST(NoDeviceTest, SdlsAudioIsNotKeptForASilentRun) {
  MusicDevice().Open(Utf8(MediaFolder() / kMusicFileName), kMusicAlias);
  MusicDevice().Close(kMusicAlias);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace zelkomi::platform
