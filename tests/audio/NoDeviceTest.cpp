#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AudioTestSupport.h"
#include "platform/BlastSound.h"
#include "platform/MciCommand.h"
#include "platform/Music.h"

// With no audio device at all (SDL_AUDIODRIVER=nonexistent) the game goes on silent.
namespace zelkomi::platform {
namespace {

using namespace testsupport;

TEST(NoDeviceTest, EveryCommandFailsWithOneLineOnStderr) {
  const std::string tune = Utf8(MediaFolder() / kMusicFileName);
  const std::string blast = Utf8(MediaFolder() / kBlastFileName);
  ::testing::internal::CaptureStderr();

  EXPECT_EQ(MciSendString("open \"" + tune + "\" type sequencer alias \"midifile\"", nullptr, 0),
            static_cast<int>(MciError::NoAudioDevice));
  for (const char* command :
       {"play \"midifile\" from 0", "stop \"midifile\"", "close \"midifile\""}) {
    EXPECT_NE(MciSendString(command, nullptr, 0), 0) << command;
  }
  for (int round = 0; round < 3; ++round) {
    MusicOpen(tune, kMusicAlias);
    MusicPlayFromStart(kMusicAlias);
    EXPECT_EQ(MusicStatusMode(kMusicAlias), std::string(256, '\0'));
    EXPECT_FALSE(MusicIsStopped(kMusicAlias));
    PlayBlastSound(blast);
    MusicStop(kMusicAlias);
    MusicClose(kMusicAlias);
  }

  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  EXPECT_NE(printed.find("audio"), std::string::npos) << printed;
}

}  // namespace
}  // namespace zelkomi::platform
