#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/music/BlastSound.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "platform/music/WaveSize.h"
#include "tests/audio/AudioTestSupport.h"

// The blast's wave file: the one reader that both measures what it becomes and hands the
// mixer what it measured, whatever other chunks the file holds.
namespace zelkomi::platform {
namespace {

using namespace testsupport;

struct Format {
  std::uint16_t channels = 2;
  std::uint32_t frameRate = 44100;
  std::uint16_t bitsPerSample = 16;
};

void Text(Bytes& bytes, std::string_view tag) {
  for (const char letter : tag) bytes.push_back(static_cast<std::uint8_t>(letter));
}
void Number(Bytes& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes Chunk(std::string_view tag, const Bytes& body) {
  Bytes chunk;
  Text(chunk, tag);
  Number(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) chunk.push_back(0);
  return chunk;
}

Bytes FormatChunk(const Format& format) {
  Bytes body;
  const std::uint32_t frameBytes = format.channels * format.bitsPerSample / 8u;
  Number(body, 1, 2);  // PCM
  Number(body, format.channels, 2);
  Number(body, format.frameRate, 4);
  Number(body, format.frameRate * frameBytes, 4);
  Number(body, frameBytes, 2);
  Number(body, format.bitsPerSample, 2);
  return Chunk("fmt ", body);
}

Bytes DataChunk(std::size_t bytes, std::uint8_t value = 0x40) {
  return Chunk("data", Bytes(bytes, value));
}

// A RIFF WAVE file of the chunks in order.
Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  Text(body, "WAVE");
  for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  Bytes file;
  Text(file, "RIFF");
  Number(file, static_cast<std::uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

const Format kCd{};
const Format kSlow{.channels = 1, .frameRate = 11025, .bitsPerSample = 8};

struct ReaderCase {
  const char* label;
  Bytes file;
  Bytes handedOver;  // what the mixer is given; empty: the file is refused
  std::uint64_t decodedBytes = 0;
};

TEST(WaveReader, HandsTheMixerOnlyTheFirstFormatAndDataChunksItMeasured) {
  const Bytes one = FormatChunk(kCd);
  const Bytes slow = FormatChunk(kSlow);
  const Bytes second = DataChunk(4 * 441);  // 441 frames of CD sound
  const Bytes odd = DataChunk(1001, 0x80);  // 1001 frames of slow sound, padded
  const std::vector<ReaderCase> cases{
      {"one pair, as written", Riff({one, second}), Riff({one, second}), 4 * 441},
      {"two pairs: the first counts", Riff({slow, odd, one, DataChunk(4 * 100)}),
       Riff({slow, odd}), (1001 * 44100 + 11024) / 11025 * 4},
      {"two pairs, the other way round", Riff({one, second, slow, DataChunk(4'000'000)}),
       Riff({one, second}), 4 * 441},
      {"other chunks are left out", Riff({Chunk("LIST", Bytes(7, 1)), one, Chunk("fact", {4, 0, 0, 0}), second}),
       Riff({one, second}), 4 * 441},
      {"data before its format", Riff({second, one}), Riff({one, second}), 4 * 441},
      {"no data", Riff({one}), {}, 0},
      {"no format", Riff({second}), {}, 0},
      {"a chunk past the end", [&] {
         Bytes cut = Riff({one, second});
         cut.resize(cut.size() - 1);
         return cut;
       }(), {}, 0},
      {"not a wave file", Bytes(64, 0), {}, 0},
  };
  for (const ReaderCase& c : cases) {
    const std::optional<MixerWave> wave = ReadWave(c.file);
    ASSERT_EQ(wave.has_value(), !c.handedOver.empty()) << c.label;
    if (!wave) continue;
    EXPECT_EQ(wave->file, c.handedOver) << c.label;
    EXPECT_EQ(wave->decodedBytes, c.decodedBytes) << c.label;
    // What the mixer is given reads back as itself.
    const std::optional<MixerWave> again = ReadWave(wave->file);
    ASSERT_TRUE(again.has_value()) << c.label;
    EXPECT_EQ(again->file, wave->file) << c.label;
    EXPECT_EQ(again->decodedBytes, wave->decodedBytes) << c.label;
  }
}

TEST(WaveReader, TheGamesOwnBlastIsHandedOverAsItIs) {
  const Bytes blast = ReadBytes(MediaFolder() / kBlastFileName);
  const std::optional<MixerWave> wave = ReadWave(blast);
  ASSERT_TRUE(wave.has_value());
  EXPECT_EQ(wave->file, blast);
}

// On the real mixer: a file of two format and data pairs sounds as its first pair, and is
// refused when that one would become too large, whatever the second says.
class TwoPairBlastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Sound().module, nullptr);
    ASSERT_TRUE(WaitUntil([] { return BlastsSounding() == 0; }));
  }
  TempFolder folder_;
  const std::filesystem::path file_ = folder_.Path() / "Fosk.WAV";
};

TEST_F(TwoPairBlastTest, AFirstPairTooLargeIsRefusedWhateverTheSecondSays) {
  // 2.5 MB of 8-bit sound at 11 kHz becomes some 40 MB at the mixer's rate.
  WriteBytes(file_, Riff({FormatChunk(kSlow), DataChunk(2'500'000, 0x80), FormatChunk(kCd),
                          DataChunk(4 * 441)}));
  const CapturedStderr captured;
  PlayBlastSound(Utf8(file_));
  EXPECT_EQ(BlastsSounding(), 0);
  EXPECT_EQ(LineCount(captured.Text()), 1u) << captured.Text();
  EXPECT_NE(captured.Text().find("bytes of sound; the blast stays silent"), std::string::npos)
      << captured.Text();
}

TEST_F(TwoPairBlastTest, ASmallFirstPairSoundsWhateverTheSecondSays) {
  WriteBytes(file_, Riff({FormatChunk(kCd), DataChunk(4 * 4410), FormatChunk(kSlow),
                          DataChunk(2'500'000, 0x80)}));
  const CapturedStderr captured;
  PlayBlastSound(Utf8(file_));
  EXPECT_EQ(BlastsSounding(), 1);
  EXPECT_EQ(captured.Text(), "");
}

}  // namespace
}  // namespace zelkomi::platform
