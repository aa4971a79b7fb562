#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AudioDevice.h"
#include "platform/BlastSound.h"
#include "platform/Music.h"
#include "tests/audio/AudioTestSupport.h"

// The blast on the real mixer (dummy driver); how many blasts sound is read from the mixer.
namespace zelkomi::platform {
namespace {

using namespace testsupport;

class BlastSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AudioDeviceReady());
    Mix_HaltChannel(-1);
  }

  static int Sounding() { return Mix_Playing(-1); }

  TempFolder folder_;
  const std::filesystem::path blast_ = MediaFolder() / kBlastFileName;
  const std::filesystem::path copy_ = folder_.Path() / "Fosk.WAV";
};

TEST_F(BlastSoundTest, ABlastWhileOneSoundsPlaysAlongsideIt) {
  PlayBlastSound(Utf8(blast_));
  EXPECT_EQ(Sounding(), 1);
  PlayBlastSound(Utf8(blast_));
  EXPECT_EQ(Sounding(), 2);
}

TEST_F(BlastSoundTest, KeepsTheDecodedSoundOnceLoaded) {
  WriteBytes(copy_, ReadBytes(blast_));
  PlayBlastSound(Utf8(copy_));
  ASSERT_EQ(Sounding(), 1);
  WriteBytes(copy_, Bytes(100, 0x00));  // the file on disk is no longer read
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 2);
}

TEST_F(BlastSoundTest, MissingFileIsSilentUntilItAppears) {
  PlayBlastSound(Utf8(copy_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 0);
  WriteBytes(copy_, ReadBytes(blast_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 1);
}

TEST_F(BlastSoundTest, BrokenFileIsSilentUntilItIsReplaced) {
  Bytes cutOff = ReadBytes(blast_);
  cutOff.resize(20);
  WriteBytes(copy_, cutOff);
  PlayBlastSound(Utf8(copy_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 0);
  WriteBytes(copy_, ReadBytes(blast_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 1);
}

}  // namespace
}  // namespace zelkomi::platform
