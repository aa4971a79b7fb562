#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/music/BlastSound.h"
#include "platform/music/Music.h"
#include "tests/audio/AudioTestSupport.h"

// The blasts as the device puts them out, through SDL's disk driver (run faster than real time
// by CTest's SDL_DISKAUDIODELAY), counted in frames: when a blast begins, how it mixes over the
// tune, and a blast at the moment the device shuts. Each opening of the device writes the file
// named in SDL_DISKAUDIOFILE afresh.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

using Samples = std::vector<std::int16_t>;
constexpr std::int64_t kBufferFrames = 1024;

bool Loud(std::int16_t sample) { return std::abs(sample) > 2; }

// What the device put out from now until it shuts again, and where in it the mixer's frames
// begin (SDL writes silence of its own while the device is still paused).
class Recording {
 public:
  explicit Recording(const std::filesystem::path& file) : file_(file), before_(MixedFrames()) {
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  // The mixer's frames since the recording began.
  std::int64_t Mixed() const { return static_cast<std::int64_t>(MixedFrames() - before_); }
  void WaitForMixed(double seconds) const {
    ASSERT_TRUE(
        WaitUntil([&] { return Mixed() >= static_cast<std::int64_t>(Frames(seconds)); }, 120s));
  }
  // Waits for the device to shut and reads what it wrote.
  void Finish() {
    ASSERT_TRUE(WaitUntil([] { return BlastsSounding() == 0 && !AudioOutputOpen(); }, 120s));
    const Bytes bytes = ReadBytes(file_);
    samples_.resize(bytes.size() / 2);
    std::copy_n(bytes.data(), samples_.size() * 2,
                reinterpret_cast<std::uint8_t*>(samples_.data()));
    paused_ = static_cast<std::int64_t>(samples_.size() / 2) - Mixed();
  }
  const Samples& samples() const { return samples_; }
  // The frame of the file that the mixer's frame `mixed` (since the recording began) became.
  std::int64_t FileFrame(std::int64_t mixed) const { return paused_ + mixed; }
  std::span<const std::int16_t> Stretch(std::int64_t from, std::int64_t count) const {
    return std::span(samples_).subspan(static_cast<std::size_t>(2 * from),
                                       static_cast<std::size_t>(2 * count));
  }

 private:
  std::filesystem::path file_;
  std::uint64_t before_;
  Samples samples_;
  std::int64_t paused_ = 0;
};

double Rms(std::span<const std::int16_t> samples) {
  double sum = 0;
  for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

int Peak(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
  return peak;
}

// The last sound of the file that follows a silence of at least `gap` frames (or the file's
// start): its first and its last loud frame.
struct Heard {
  std::int64_t first = -1, last = -1;
};
Heard LastSound(const Samples& samples, std::int64_t gap) {
  const auto frames = static_cast<std::int64_t>(samples.size() / 2);
  const auto loudFrame = [&](std::int64_t f) {
    return Loud(samples[static_cast<std::size_t>(2 * f)]) ||
           Loud(samples[static_cast<std::size_t>(2 * f + 1)]);
  };
  Heard heard;
  std::int64_t f = frames - 1;
  while (f >= 0 && !loudFrame(f)) --f;
  if (f < 0) return heard;
  heard.last = f;
  for (std::int64_t quiet = 0; f >= 0 && quiet < gap; --f) {
    if (loudFrame(f)) {
      heard.first = f;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return heard;
}

class BlastMixingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(driver != nullptr && std::string(driver) == "disk")
        << "run these tests with SDL_AUDIODRIVER=disk (ctest does)";
    setenv("SDL_DISKAUDIOFILE", (folder_.Path() / "start.raw").c_str(), 1);
    // As the window does: the tune first, then the blast read ahead.
    MusicDevice().Open(Utf8(MediaFolder() / kMusicFileName), kMusicAlias);
    PrepareBlastSound(blast_);
    ASSERT_TRUE(WaitUntil([] { return BlastsSounding() == 0 && !AudioOutputOpen(); }));
  }

  void TearDown() override { MusicDevice().Close(kMusicAlias); }

  TempFolder folder_;
  const std::string blast_ = Utf8(MediaFolder() / kBlastFileName);
};

// The device is shut when the blast comes: the blast is queued before it opens, so it sounds
// from the mixer's very first frame, not a buffer late.
TEST_F(BlastMixingTest, ABlastWhileTheDeviceIsShutSoundsFromTheFirstFrame) {
  Recording recording(folder_.Path() / "blast.raw");
  PlayBlastSound(blast_);
  recording.Finish();
  const Heard heard = LastSound(recording.samples(), kBufferFrames);
  ASSERT_GE(heard.first, 0) << "nothing heard";
  EXPECT_LT(heard.first - recording.FileFrame(0), 32) << "frames after the mixer's first";
}

// A game's worth of blasts over the whole tune, two of them on top of each other: no sample of
// the output ever reaches full scale, and each blast is as loud against the tune as the mixer
// made it, cracking out well over the tune and up to the ceiling.
TEST_F(BlastMixingTest, AGameOfBlastsOverTheTuneNeverReachesFullScale) {
  Recording recording(folder_.Path() / "game.raw");
  MusicDevice().PlayFromStart(kMusicAlias);
  std::vector<std::int64_t> blasts;
  for (int blast = 1; blast <= 10; ++blast) {
    recording.WaitForMixed(5.0 * blast);
    blasts.push_back(recording.Mixed());
    PlayBlastSound(blast_);
    if (blast == 3) {
      recording.WaitForMixed(5.0 * blast + 0.1);
      PlayBlastSound(blast_);
    }
  }
  recording.WaitForMixed(52.0);
  MusicDevice().Stop(kMusicAlias);
  recording.Finish();

  const Samples& samples = recording.samples();
  const auto fullScale = std::ranges::count_if(
      samples, [](std::int16_t s) { return s == 32767 || s == -32768 || s == -32767; });
  EXPECT_EQ(fullScale, 0) << "samples at full scale";
  for (const std::int64_t mixed : blasts) {
    const std::int64_t at = recording.FileFrame(mixed);
    const double tune = Rms(recording.Stretch(at - static_cast<std::int64_t>(Frames(0.3)),
                                              static_cast<std::int64_t>(Frames(0.3))));
    const auto blast = recording.Stretch(at, static_cast<std::int64_t>(Frames(0.2)));
    EXPECT_GT(tune, 300) << "the tune was to sound before the blast at frame " << at;
    EXPECT_GT(Rms(blast), 2.5 * tune) << "the blast at frame " << at;
    EXPECT_GT(Peak(blast), 30000) << "the blast at frame " << at;
  }
}

// A blast that comes as the device is about to shut after the silence following the last one,
// a little before, at or after that moment: it plays whole, as long as a blast alone.
class BlastAsTheDeviceShutsTest : public BlastMixingTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(BlastAsTheDeviceShutsTest, PlaysWhole) {
  Recording alone(folder_.Path() / "alone.raw");
  PlayBlastSound(blast_);
  alone.Finish();
  const Heard whole = LastSound(alone.samples(), kBufferFrames);
  ASSERT_GT(whole.last - whole.first, static_cast<std::int64_t>(Frames(0.5)));

  Recording recording(folder_.Path() / "shutting.raw");
  PlayBlastSound(blast_);
  ASSERT_TRUE(WaitUntil([] { return BlastsSounding() == 0; }, 60s));
  const std::int64_t ended = recording.Mixed();
  // The device shuts after half a second of silence.
  const std::int64_t due =
      ended + static_cast<std::int64_t>(Frames(0.5)) + GetParam() * kBufferFrames;
  WaitUntil([&] { return recording.Mixed() >= due || !AudioOutputOpen(); }, 60s);
  PlayBlastSound(blast_);
  recording.Finish();
  const Heard last = LastSound(recording.samples(), kBufferFrames);
  ASSERT_GE(last.first, 0) << "nothing heard";
  EXPECT_NEAR(static_cast<double>(last.last - last.first),
              static_cast<double>(whole.last - whole.first), 32)
      << "frames of the blast heard";
}

INSTANTIATE_TEST_SUITE_P(BuffersFromTheShutting, BlastAsTheDeviceShutsTest,
                         ::testing::Values(-2, -1, 0, 1), [](const auto& info) {
                           return info.param < 0 ? "Before" + std::to_string(-info.param)
                                                 : "After" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zelkomi::platform
