// When the blast is heard against the moment the game asks for it (the cross is painted as
// soon as that call returns): a recorder on the sink's monitor of a PulseAudio server (run it
// through blast_onset.sh) notes when the blast's first loud frame reached the sink. Blasts with
// the device shut and with the tune playing; also how long the game's calls hold the caller
// (the play of a blast, the stop of the tune).
// Usage: blast_onset [BLASTS]   with PULSE_SERVER set and the sink's monitor as the default source
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/music/BlastSound.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
constexpr int kRate = 44100;

// The monitor's frames as they arrive, each loud one's moment at the sink worked out from the
// read's return and the recording's latency.
class Recorder {
 public:
  Recorder() {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = 64 * 4;  // about 1.5 ms a read
    int error = 0;
    stream_ = pa_simple_new(nullptr, "blast_onset", PA_STREAM_RECORD, nullptr, "monitor", &format,
                            nullptr, &attributes, &error);
    if (stream_ == nullptr) {
      std::fprintf(stderr, "blast_onset: no recording: %s\n", pa_strerror(error));
      std::exit(1);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~Recorder() {
    running_ = false;
    thread_.join();
    pa_simple_free(stream_);
  }
  // The first moment after `from` at which the sink played a loud frame, waiting up to a
  // second for it.
  std::optional<Clock::time_point> FirstLoudAfter(Clock::time_point from) {
    const auto deadline = from + std::chrono::seconds(1);
    while (Clock::now() < deadline + std::chrono::milliseconds(200)) {
      {
        const std::lock_guard lock(lock_);
        for (const auto moment : loud_) {
          if (moment >= from) return moment;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  void Forget() {
    const std::lock_guard lock(lock_);
    loud_.clear();
  }

 private:
  void Run() {
    std::vector<std::int16_t> frames(2 * 64);
    while (running_) {
      int error = 0;
      if (pa_simple_read(stream_, frames.data(), frames.size() * 2, &error) < 0) return;
      const auto returned = Clock::now();
      const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
      for (std::size_t frame = 0; frame < frames.size() / 2; ++frame) {
        if (std::abs(frames[2 * frame]) <= 1000 && std::abs(frames[2 * frame + 1]) <= 1000) {
          continue;
        }
        // The read's last frame reached the sink `latency` before the read returned.
        const auto after = static_cast<double>(frames.size() / 2 - 1 - frame) / kRate;
        const auto moment =
            returned - std::chrono::microseconds(latency) -
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(after));
        const std::lock_guard lock(lock_);
        loud_.push_back(moment);
        break;
      }
    }
  }

  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> running_{true};
  std::mutex lock_;
  std::vector<Clock::time_point> loud_;
};

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}
double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::ranges::max_element(values);
}

void Report(const char* what, const std::vector<double>& onsets, const std::vector<double>& calls) {
  std::printf(
      "%-28s blasts %2zu  heard after the call: median %6.1f ms, max %6.1f ms;"
      "  the call: median %5.2f ms, max %5.2f ms\n",
      what, onsets.size(), Median(onsets), Largest(onsets), Median(calls), Largest(calls));
}

}  // namespace

int main(int argc, char** argv) {
  namespace platform = zelkomi::platform;
  const int count = argc > 1 ? std::atoi(argv[1]) : 15;
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string blast = (folder / platform::kBlastFileName).string();
  const auto music = platform::MusicDevice();
  // As the game starts: the sound held back until the window has shown, the tune opened and
  // the blast read ahead meanwhile, then the sound's work on its own thread.
  platform::DeferSound();
  music.Open((folder / platform::kMusicFileName).string(), platform::kMusicAlias);
  platform::PrepareBlastSound(blast);
  platform::BeginDeferredSound();
  platform::Sound();
  Recorder recorder;
  const auto module = platform::Sound().module;
  if (module == nullptr) return 1;
  const auto waitShut = [&] {
    while (module->outputOpen() || module->soundsPlaying() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // One blast: how long the call held the caller, and when the blast was heard after it
  // returned.
  const auto blastOnce = [&](std::vector<double>& onsets, std::vector<double>& calls) {
    recorder.Forget();
    const auto asked = Clock::now();
    platform::PlayBlastSound(blast);
    const auto returned = Clock::now();
    calls.push_back(Ms(returned - asked).count());
    if (const auto heard = recorder.FirstLoudAfter(asked)) {
      onsets.push_back(Ms(*heard - returned).count());
    }
  };

  std::vector<double> shutOnsets, shutCalls, openOnsets, openCalls, plays, stops;
  for (int i = 0; i < count; ++i) {
    waitShut();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    blastOnce(shutOnsets, shutCalls);
  }
  // The device open: a blast in the silence after the last one, before the device shuts (the
  // recorder tells the blast by its loudness, so the open device plays silence, not the tune).
  for (int i = 0; i < count; ++i) {
    waitShut();
    platform::PlayBlastSound(blast);
    while (module->soundsPlaying() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (!module->outputOpen()) continue;
    blastOnce(openOnsets, openCalls);
  }
  // The stop of a playing tune, as at a pause or a game's end.
  waitShut();
  for (int i = 0; i < count; ++i) {
    const auto started = Clock::now();
    music.PlayFromStart(platform::kMusicAlias);
    plays.push_back(Ms(Clock::now() - started).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto asked = Clock::now();
    music.Stop(platform::kMusicAlias);
    stops.push_back(Ms(Clock::now() - asked).count());
  }
  waitShut();
  Report("device shut", shutOnsets, shutCalls);
  Report("device open", openOnsets, openCalls);
  std::printf("%-28s plays  %2zu  the call: median %5.2f ms, max %5.2f ms\n", "tune started",
              plays.size(), Median(plays), Largest(plays));
  std::printf("%-28s stops  %2zu  the call: median %5.2f ms, max %5.2f ms\n", "tune stopped",
              stops.size(), Median(stops), Largest(stops));
}
