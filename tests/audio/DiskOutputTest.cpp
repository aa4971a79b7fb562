#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/music/BlastSound.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// Listens to what the game plays: SDL's disk driver writes every mixed frame into a file
// (16-bit stereo at 44.1 kHz), in real time. The device opens only while something sounds,
// and each opening writes its file afresh: every test names a file of its own before it plays.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

constexpr std::uintmax_t kBytesPerFrame = 4;

class DiskOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(driver != nullptr && std::string(driver) == "disk")
        << "run these tests with SDL_AUDIODRIVER=disk (ctest does)";
    setenv("SDL_DISKAUDIOFILE", DiskFile().c_str(), 1);
    // The device of an earlier test shuts after its silence.
    ASSERT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
  }

  std::filesystem::path DiskFile() const { return folder_.Path() / "output.raw"; }

  std::uint64_t FramesWritten() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(DiskFile(), error);
    return error ? 0 : size / kBytesPerFrame;
  }

  void WaitForFrame(std::uint64_t frame) const {
    ASSERT_TRUE(WaitUntil([&] { return FramesWritten() >= frame; }))
        << "the disk driver stopped writing";
  }

  // Root mean square of both channels over [first, first + count), 1.0 being full scale.
  double Rms(std::uint64_t first, std::uint64_t count) const {
    std::ifstream file(DiskFile(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(first * kBytesPerFrame));
    std::vector<std::int16_t> samples(count * 2);
    file.read(reinterpret_cast<char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    double sum = 0;
    for (const std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
  }

  // The end of the last 10 ms stretch after `from` that is louder than -60 dB.
  std::uint64_t AudibleEnd(std::uint64_t from, std::uint64_t to) const {
    const std::uint64_t window = Frames(0.01);
    std::uint64_t end = from;
    for (std::uint64_t at = from; at + window <= to; at += window) {
      if (Rms(at, window) > 0.001) end = at + window;
    }
    return end;
  }

  TempFolder folder_;
};

std::string Tune() { return Utf8(MediaFolder() / kMusicFileName); }

TEST_F(DiskOutputTest, TheTuneIsHeard) {
  MusicDevice().Open(Tune(), kMusicAlias);
  const std::uint64_t start = FramesWritten();
  MusicDevice().PlayFromStart(kMusicAlias);
  WaitForFrame(start + Frames(3.0));
  EXPECT_GT(Rms(start + Frames(0.5), Frames(2.5)), 0.03);
  MusicDevice().Stop(kMusicAlias);
  MusicDevice().Close(kMusicAlias);
}

TEST_F(DiskOutputTest, BlastsAreMixedOverTheMusic) {
  MusicDevice().Open(Tune(), kMusicAlias);
  MusicDevice().PlayFromStart(kMusicAlias);
  WaitForFrame(FramesWritten() + Frames(1.5));
  const std::uint64_t firstBlast = FramesWritten();
  PlayBlastSound(Utf8(MediaFolder() / kBlastFileName));
  WaitForFrame(firstBlast + Frames(0.4));
  const std::uint64_t secondBlast = FramesWritten();
  PlayBlastSound(Utf8(MediaFolder() / kBlastFileName));
  WaitForFrame(secondBlast + Frames(0.4));

  const double musicAlone = Rms(firstBlast - Frames(0.3), Frames(0.3));
  EXPECT_GT(musicAlone, 0.02);
  EXPECT_GT(Rms(firstBlast, Frames(0.2)), 2.5 * musicAlone);
  // The second blast strikes again over the fading first one.
  EXPECT_GT(Rms(secondBlast, Frames(0.1)), 1.5 * Rms(secondBlast - Frames(0.1), Frames(0.1)));
  MusicDevice().Stop(kMusicAlias);
  MusicDevice().Close(kMusicAlias);
}

// The game restarts the piece as soon as the device reports it stopped; a late report is a
// silent gap in the loop.
TEST_F(DiskOutputTest, ReportsStoppedWithinAQuarterSecondOfTheAudibleEnd) {
  TempFolder folder;
  WriteBytes(folder.Path() / "short.mid", ShortPiece());
  MusicDevice().Open(Utf8(folder.Path() / "short.mid"), kMusicAlias);
  MusicDevice().PlayFromStart(kMusicAlias);
  WaitForFrame(FramesWritten() + Frames(1.0));
  // Played again from the start: the piece's time counts afresh.
  const std::uint64_t start = FramesWritten();
  MusicDevice().PlayFromStart(kMusicAlias);

  ASSERT_TRUE(WaitUntil([] { return MusicDevice().IsStopped(kMusicAlias); }));
  const std::uint64_t stopped = FramesWritten();
  WaitForFrame(stopped + Frames(1.0));
  const std::uint64_t audibleEnd = AudibleEnd(start, stopped + Frames(1.0));

  const double heard = static_cast<double>(audibleEnd - start) / kFrameRate;
  const double reported = static_cast<double>(stopped - start) / kFrameRate;
  EXPECT_GT(heard, kShortPieceSeconds - 0.1) << "the piece did not start over";
  EXPECT_GT(reported, kShortPieceSeconds - 0.1) << "reported stopped while still playing";
  EXPECT_LT(reported - heard, 0.25) << "heard until " << heard << " s, stopped at " << reported;
  MusicDevice().Close(kMusicAlias);
}

}  // namespace
}  // namespace zelkomi::platform
