#include "platform/sound/BlastSounds.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/music/SoundModuleApi.h"
#include "platform/sound/OutputDevice.h"
#include "platform/sound/PeakLimiter.h"

namespace zelkomi::platform::sound {
namespace {

using Samples = std::vector<std::int16_t>;  // interleaved stereo at the output's rate

// More blasts at once than a game ever sets off; while a device that will not open keeps them
// queued, the oldest make way.
constexpr std::size_t kMostVoices = 16;

struct Voice {
  const Samples* samples;
  std::size_t at;  // the next sample
};

struct Blasts {
  // The audio thread mixes under it, briefly.
  std::mutex lock;
  std::vector<std::unique_ptr<const Samples>> sounds;  // held for the run
  std::vector<Voice> voices;
  PeakLimiter limiter;
  std::vector<std::int32_t> sum;
  std::vector<float> scratch;
};

// Never destroyed: the audio thread may still mix while the process exits.
Blasts& TheBlasts() {
  static Blasts* const blasts = new Blasts;
  return *blasts;
}

// The wave file in the output's one format, as SDL_mixer's loader converted it.
std::unique_ptr<const Samples> Decode(const std::uint8_t* bytes, std::size_t size) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1, &format, &data,
                     &length) == nullptr) {
    return nullptr;
  }
  SDL_AudioCVT conversion{};
  if (SDL_BuildAudioCVT(&conversion, format.format, format.channels, format.freq, AUDIO_S16SYS, 2,
                        kFrameRate) < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(length) *
                          static_cast<std::size_t>(std::max(conversion.len_mult, 1)));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  conversion.buf = work.data();
  conversion.len = static_cast<int>(length);
  if (conversion.needed != 0 && SDL_ConvertAudio(&conversion) != 0) return nullptr;
  const auto converted = conversion.needed != 0 ? static_cast<std::size_t>(conversion.len_cvt)
                                                : static_cast<std::size_t>(length);
  auto samples = std::make_unique<Samples>(converted / 4 * 2);
  std::memcpy(samples->data(), work.data(), samples->size() * sizeof(std::int16_t));
  return samples;
}

}  // namespace

int LoadSound(const std::uint8_t* bytes, std::size_t size) {
  auto samples = Decode(bytes, size);
  if (!samples) return -1;
  Blasts& blasts = TheBlasts();
  const std::lock_guard lock(blasts.lock);
  blasts.sounds.push_back(std::move(samples));
  return static_cast<int>(blasts.sounds.size()) - 1;
}

void PlaySound(int sound) {
  Blasts& blasts = TheBlasts();
  {
    const std::lock_guard lock(blasts.lock);
    if (sound < 0 || static_cast<std::size_t>(sound) >= blasts.sounds.size()) return;
    const Samples* samples = blasts.sounds[static_cast<std::size_t>(sound)].get();
    if (samples->empty()) return;
    if (blasts.voices.size() >= kMostVoices) blasts.voices.erase(blasts.voices.begin());
    blasts.voices.push_back({samples, 0});
  }
  WantOutput();
}

int SoundsPlaying() {
  Blasts& blasts = TheBlasts();
  const std::lock_guard lock(blasts.lock);
  return static_cast<int>(blasts.voices.size());
}

void MixSoundsInto(std::uint8_t* stream, int bytes) {
  Blasts& blasts = TheBlasts();
  const std::lock_guard lock(blasts.lock);
  if (blasts.voices.empty() && blasts.limiter.Resting()) return;
  const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  // Sized once for the device's buffer; the audio thread allocates nothing after that.
  if (blasts.sum.size() < count) {
    blasts.sum.resize(count);
    blasts.scratch.resize(count / 2);
  }
  const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream), count);
  const std::span<std::int32_t> sum = std::span(blasts.sum).first(count);
  for (std::size_t i = 0; i < count; ++i) sum[i] = out[i];
  for (Voice& voice : blasts.voices) {
    const std::size_t take = std::min(count, voice.samples->size() - voice.at);
    for (std::size_t i = 0; i < take; ++i) sum[i] += (*voice.samples)[voice.at + i];
    voice.at += take;
  }
  std::erase_if(blasts.voices,
                [](const Voice& voice) { return voice.at >= voice.samples->size(); });
  blasts.limiter.Apply(sum, out, blasts.scratch);
}

}  // namespace zelkomi::platform::sound
