#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/music/MciCommand.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// CTest names a soundfont that does not exist in SDL_SOUNDFONTS for this executable: an
// installed one takes its place, so the music still plays.
namespace zelkomi::platform {
namespace {

TEST(MissingSoundFont, GivesWayToOneThatIsInstalled) {
  const testsupport::CapturedStderr captured;
  ASSERT_NE(Sound().module, nullptr);
  const std::vector<std::string> used = testsupport::SoundFontsInUse();
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(used.front())) << used.front();

  const std::string tune = testsupport::Utf8(testsupport::MediaFolder() / kMusicFileName);
  EXPECT_EQ(MciSendString("open \"" + tune + "\" type sequencer alias \"midifile\"", nullptr, 0),
            0);
  EXPECT_EQ(MciSendString("close \"midifile\"", nullptr, 0), 0);
  EXPECT_EQ(captured.Text().find("zelkomi:"), std::string::npos) << captured.Text();
}

}  // namespace
}  // namespace zelkomi::platform
