// Synthesises the blast of the charge: a burst of noise that closes down from a bright crack to
// a dull rumble (a low-pass filter sweeping from 8 kHz to 200 Hz), over a low thump whose pitch
// drops from 120 Hz to 40 Hz, the whole driven into a soft limit. Fast attack, exponential
// decay, 1 s, 16-bit PCM mono at 44.1 kHz. The noise comes from a fixed seed, so every build
// writes the same file.
//
// Usage: make_blast OUTPUT.wav

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "assets/audio/FileBytes.h"
#include "platform/files/LittleEndian.h"

namespace {

using zelkomi::files::AppendLittleEndian;

constexpr int kFrameRate = 44100;
constexpr double kSeconds = 1.0;
constexpr double kAttack = 0.004;
constexpr double kFadeOut = 0.03;  // the last moments go to silence, no click at the end
constexpr double kPeak = 0.89;     // -1 dB
constexpr double kDrive = 3.0;

// Keeps the lower frequencies of a signal; two one-pole stages for a steeper slope.
class SweptLowPass {
 public:
  double Filter(double input, double cutoffHz) {
    const double alpha = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kFrameRate);
    first_ += alpha * (input - first_);
    second_ += alpha * (first_ - second_);
    return second_;
  }

 private:
  double first_ = 0;
  double second_ = 0;
};

std::vector<double> Blast() {
  std::mt19937 random(0x5EED);
  SweptLowPass lowPass;
  double thumpPhase = 0;
  const int frames = static_cast<int>(kSeconds * kFrameRate);
  std::vector<double> samples(static_cast<std::size_t>(frames));
  for (int frame = 0; frame < frames; ++frame) {
    const double t = static_cast<double>(frame) / kFrameRate;
    const double noise = static_cast<double>(random()) / 4294967295.0 * 2.0 - 1.0;
    const double cutoff = 200.0 + 7800.0 * std::exp(-t / 0.18);
    const double rumble = lowPass.Filter(noise, cutoff) * std::exp(-t / 0.22);

    const double thumpPitch = 40.0 + 80.0 * std::exp(-t / 0.08);
    thumpPhase += 2.0 * std::numbers::pi * thumpPitch / kFrameRate;
    const double thump = std::sin(thumpPhase) * std::exp(-t / 0.25);

    const double attack = std::min(1.0, t / kAttack);
    const double fadeOut = std::min(1.0, (kSeconds - t) / kFadeOut);
    samples[static_cast<std::size_t>(frame)] = (2.5 * rumble + 0.9 * thump) * attack * fadeOut;
  }
  // Scaled to full height, then driven into a soft limit: a blast is loud all through its
  // strike, not only at its first peak.
  double loudest = 0;
  for (const double sample : samples) loudest = std::max(loudest, std::abs(sample));
  for (double& sample : samples) {
    sample = kPeak * std::tanh(kDrive * sample / loudest) / std::tanh(kDrive);
  }
  return samples;
}

std::vector<std::uint8_t> WaveFile(const std::vector<double>& samples) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::vector<std::uint8_t> file;
  const auto text = [&file](const char* tag) { file.insert(file.end(), tag, tag + 4); };
  text("RIFF");
  AppendLittleEndian(file, 36 + dataBytes, 4);
  text("WAVE");
  text("fmt ");
  AppendLittleEndian(file, 16, 4);
  AppendLittleEndian(file, 1, 2);  // PCM
  AppendLittleEndian(file, 1, 2);  // mono
  AppendLittleEndian(file, kFrameRate, 4);
  AppendLittleEndian(file, kFrameRate * kBytesPerSample, 4);
  AppendLittleEndian(file, kBytesPerSample, 2);
  AppendLittleEndian(file, 16, 2);
  text("data");
  AppendLittleEndian(file, dataBytes, 4);
  for (const double sample : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0));
    AppendLittleEndian(file, static_cast<std::uint16_t>(value), 2);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_blast OUTPUT.wav\n");
    return 2;
  }
  if (!zelkomi::media::WriteFileBytes(argv[1], WaveFile(Blast()))) {
    std::fprintf(stderr, "make_blast: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
