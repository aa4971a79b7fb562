#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/music/MciCommand.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// CTest names a soundfont of the user's choice in SDL_SOUNDFONTS for this executable: the
// synthesiser plays with that one, not with the one SDL_mixer or the game would pick.
namespace zelkomi::platform {
namespace {

TEST(UserSoundFont, NamedInTheEnvironmentIsTheOnePlayedWith) {
  ASSERT_NE(Sound().module, nullptr);
  EXPECT_EQ(testsupport::SoundFontsInUse(), std::vector<std::string>{ZELKOMI_USER_SOUNDFONT});

  const std::string tune = testsupport::Utf8(testsupport::MediaFolder() / kMusicFileName);
  EXPECT_EQ(MciSendString("open \"" + tune + "\" type sequencer alias \"midifile\"", nullptr, 0),
            0);
  EXPECT_EQ(MciSendString("close \"midifile\"", nullptr, 0), 0);
}

}  // namespace
}  // namespace zelkomi::platform
