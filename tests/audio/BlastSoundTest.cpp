#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "platform/BlastSound.h"
#include "platform/Music.h"
#include "platform/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// The blast on the real mixer (dummy driver); how many blasts sound is asked of the mixer.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

class BlastSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Sound().module, nullptr);
    // A blast of an earlier test fades within a second.
    ASSERT_TRUE(WaitUntil([] { return BlastsSounding() == 0; }));
  }

  static int Sounding() { return BlastsSounding(); }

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

// A blast file that is missing, or cut off after its first bytes, keeps the blast silent until
// a good file takes its place.
struct SilentFileCase {
  const char* name;
  std::optional<std::size_t> keptBytes;  // none: no file at all
};

class SilentUntilReplacedTest : public BlastSoundTest,
                                public ::testing::WithParamInterface<SilentFileCase> {};

TEST_P(SilentUntilReplacedTest, SoundsOnceAGoodFileIsThere) {
  if (const std::optional<std::size_t> kept = GetParam().keptBytes) {
    Bytes cutOff = ReadBytes(blast_);
    cutOff.resize(*kept);
    WriteBytes(copy_, cutOff);
  }
  PlayBlastSound(Utf8(copy_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 0);
  WriteBytes(copy_, ReadBytes(blast_));
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SilentUntilReplacedTest,
                         ::testing::Values(SilentFileCase{"Missing", std::nullopt},
                                           SilentFileCase{"CutOff", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device is open only while something sounds: a blast opens it, and it shuts again once
// the blast has faded.
TEST_F(BlastSoundTest, TheDeviceOpensForABlastAndShutsAfterIt) {
  ASSERT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
  PlayBlastSound(Utf8(blast_));
  EXPECT_TRUE(AudioOutputOpen());
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
  EXPECT_EQ(Sounding(), 0);
  PlayBlastSound(Utf8(blast_));  // and opens again for the next one
  EXPECT_EQ(Sounding(), 1);
}

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct WaveFormat {
  std::uint16_t channels = 2;
  std::uint32_t frameRate = 44100;
  std::uint16_t bitsPerSample = 16;
};

// A PCM wave header whose data chunk claims `dataBytes`.
Bytes WaveHeader(std::uint32_t dataBytes, WaveFormat format = {}) {
  Bytes header;
  const auto text = [&](std::string_view tag) {
    for (const char letter : tag) header.push_back(static_cast<std::uint8_t>(letter));
  };
  const auto number = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::uint32_t frameBytes = format.channels * format.bitsPerSample / 8u;
  text("RIFF");
  number(36 + dataBytes, 4);
  text("WAVE");
  text("fmt ");
  number(16, 4);
  number(1, 2);  // PCM
  number(format.channels, 2);
  number(format.frameRate, 4);
  number(format.frameRate * frameBytes, 4);
  number(frameBytes, 2);
  number(format.bitsPerSample, 2);
  text("data");
  number(dataBytes, 4);
  return header;
}

// A blast file of 2 GB (sparse, so it takes no room on the disk) is broken: the blast stays
// silent, at once, and the memory stays where it was instead of growing by its decoding.
TEST_F(BlastSoundTest, AHugeFileIsSilentAndNeverDecoded) {
  constexpr std::uint32_t kHuge = 2'000'000'000;
  WriteBytes(copy_, WaveHeader(kHuge));
  ASSERT_EQ(::truncate(copy_.c_str(), 44 + static_cast<off_t>(kHuge)), 0);
  const long before = PeakResidentKilobytes();
  const CapturedStderr captured;
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 0);
  EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "kilobytes of peak memory gained";
  EXPECT_EQ(LineCount(captured.Text()), 1u) << captured.Text();
  EXPECT_NE(captured.Text().find("the blast stays silent"), std::string::npos);
}

// Headers that claim more sound than the file holds, or than a blast may become, are broken
// too.
TEST_F(BlastSoundTest, AHeaderThatClaimsTooMuchIsSilent) {
  Bytes lying = WaveHeader(2'000'000'000);
  lying.resize(lying.size() + 44100 * 4, 0x10);  // one second of sound is all there is
  WriteBytes(copy_, lying);
  PlayBlastSound(Utf8(copy_));
  EXPECT_EQ(Sounding(), 0);

  // Within the file's limit, but 8-bit sound at 1 kHz would become some 700 MB at the
  // mixer's rate.
  constexpr std::uint32_t kDataBytes = kLargestBlastFile - 44;
  Bytes slow = WaveHeader(kDataBytes, {.channels = 1, .frameRate = 1000, .bitsPerSample = 8});
  slow.resize(slow.size() + kDataBytes, 0x80);
  const std::filesystem::path slowFile = folder_.Path() / "slow.wav";
  WriteBytes(slowFile, slow);
  const long before = PeakResidentKilobytes();
  const CapturedStderr captured;
  PlayBlastSound(Utf8(slowFile));
  EXPECT_EQ(Sounding(), 0);
  EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "kilobytes of peak memory gained";
  EXPECT_EQ(LineCount(captured.Text()), 1u) << captured.Text();
}

// A named pipe under the blast's name, or a link to one, is refused at once with one line on
// stderr, and never read.
class BlastPipeTest : public BlastSoundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlastPipeTest, IsRefusedWithoutWaiting) {
  const bool throughLink = GetParam();
  const NamedPipe pipe(throughLink ? folder_.Path() / "pipe" : copy_);
  if (throughLink) std::filesystem::create_symlink(pipe.Path(), copy_);
  const CapturedStderr captured;
  auto blast = std::async(std::launch::async, [&] { PlayBlastSound(Utf8(copy_)); });
  const bool returned = blast.wait_for(10s) == std::future_status::ready;
  if (!returned) pipe.Unblock();
  ASSERT_TRUE(returned) << "the blast waited on the pipe";
  EXPECT_EQ(Sounding(), 0);
  PlayBlastSound(Utf8(copy_));  // said once, not at every blast
  EXPECT_EQ(LineCount(captured.Text()), 1u) << captured.Text();
  EXPECT_NE(captured.Text().find("is not a regular file; the blast stays silent"),
            std::string::npos)
      << captured.Text();
}

INSTANTIATE_TEST_SUITE_P(PipeOrLink, BlastPipeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Link" : "Pipe"; });

}  // namespace
}  // namespace zelkomi::platform
