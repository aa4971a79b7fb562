#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// With no soundfont named (CTest leaves SDL_SOUNDFONTS empty here), the synthesiser gets one
// that is installed.
namespace zelkomi::platform {
namespace {

TEST(SoundFont, WithoutOneNamedIsOneThatIsInstalled) {
  ASSERT_NE(Sound().module, nullptr);
  const std::vector<std::string> used = testsupport::SoundFontsInUse();
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(used.front())) << used.front();
}

}  // namespace
}  // namespace zelkomi::platform
