/*
 * Checks the media files themselves: the tune through MidiPlayingTime, the blast by reading its
 * WAVE header at fixed offsets and measuring loudness in stretches of its samples. The last test
 * runs both generators again and compares their output byte for byte with the files in the media
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/music/MidiLength.h"
#include "platform/music/Music.h"
#include "tests/audio/AudioTestSupport.h"

// The tune and the blast the build puts next to the game.
namespace zelkomi::platform {
namespace {

using namespace testsupport;

// Goes from the highest byte down, so the bytes 44 AC 00 00 give 0xAC44, that is 44100. A count
// above four would push the first bytes out of the result; reading past the end throws through
// at().
std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
  }
  return value;
}

// Root mean square as a share of full scale, from 0 to 1. Both first and count are in 16-bit
// samples after dataStart, and count must not be zero, since the sum is divided by it.
double Rms(const Bytes& wave, std::size_t dataStart, std::size_t first, std::size_t count) {
  double sum = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    // The cast brings the sign back: 0xFFFF is -1, not 65535.
    const auto sample = static_cast<std::int16_t>(LittleEndian(wave, dataStart + 2 * i, 2));
    sum += static_cast<double>(sample) * sample;
  }
  return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

TEST(MediaFilesTest, TuneIsAMidiPieceOfThirtyToNinetySeconds) {
  const auto length = MidiPlayingTime(ReadBytes(MediaFolder() / kMusicFileName));
  ASSERT_TRUE(length.has_value());
  const double seconds = std::chrono::duration<double>(*length).count();
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 90.0);
}

TEST(MediaFilesTest, BlastIsASecondOfSixteenBitPcmThatStrikesAndFades) {
  const Bytes wave = ReadBytes(MediaFolder() / kBlastFileName);
  // Stops here on a short file, because the reads below reach up to byte 43.
  ASSERT_GE(wave.size(), 44u);
  EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(wave, 20, 2), 1u);   // PCM
  EXPECT_EQ(LittleEndian(wave, 34, 2), 16u);  // bits a sample
  ASSERT_EQ(LittleEndian(wave, 22, 2), 1u);   // mono
  const std::uint32_t rate = LittleEndian(wave, 24, 4);
  ASSERT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
  const std::size_t frames = LittleEndian(wave, 40, 4) / 2;
  // The samples must run to the very end of the file, with no further chunk, so the stretches
  // measured below stay inside it.
  ASSERT_EQ(wave.size(), 44 + frames * 2);
  const double seconds = static_cast<double>(frames) / rate;
  EXPECT_GE(seconds, 0.7);
  EXPECT_LE(seconds, 1.5);

  // A tenth of a second in samples, which equals frames only because the file is mono.
  const std::size_t tenth = rate / 10;
  const double strike = Rms(wave, 44, 0, tenth);
  const double tail = Rms(wave, 44, frames - tenth, tenth);
  EXPECT_GT(strike, 0.1);  // loud at once
  EXPECT_LT(tail, strike / 30);
  EXPECT_LT(Rms(wave, 44, frames - 20, 20), 0.001);  // no click at the end
}

// The generators write byte-identical files on every run, so every build has the same media.
TEST(MediaFilesTest, GeneratorsWriteTheSameFilesEveryTime) {
  TempFolder folder;
  for (const auto& [generator, name] : {std::pair{ZELKOMI_MAKE_TUNE, kMusicFileName},
                                        std::pair{ZELKOMI_MAKE_BLAST, kBlastFileName}}) {
    const auto output = folder.Path() / name;
    // The single quotes keep a path with spaces in one piece for the shell; a path that itself
    // holds a single quote would break the command.
    const std::string command = std::string("'") + generator + "' '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadBytes(output), ReadBytes(MediaFolder() / name)) << name;
  }
}

}  // namespace
}  // namespace zelkomi::platform
