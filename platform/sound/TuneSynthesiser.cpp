#include "platform/sound/TuneSynthesiser.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/sound/OutputDevice.h"
#include "platform/sound/QuietLibraries.h"
#include "platform/sound/SoundFontSubset.h"

namespace zelkomi::platform::sound {
namespace {

// The gain SDL_mixer's decoder set at full music volume (1.2 times the volume over its
// largest), so the tune sounds as loud as it always has.
constexpr float kGain = 1.2f;
// The game's tune needs 66 voices at its busiest; FluidSynth keeps each ready in memory (some
// 11 kB a voice), 256 by default. 80 leave room for a busier tune in the media folder.
constexpr int kVoices = 80;
constexpr int kBytesPerFrame = 4;
// A stop fades the tune out over about 6 ms instead of cutting it mid-wave.
constexpr int kFadeFrames = 256;
// The reverb's and the chorus's ringing dies away within a second; without voices FluidSynth
// renders that second in a couple of milliseconds.
constexpr int kDrainFrames = 1024;
// FluidSynth's player takes its next events at each call that renders, so the tune is rendered
// in pieces of this many frames whatever the device's buffer: its notes fall on the very frames
// SDL_mixer's decoder gave them.
constexpr int kPieceFrames = 1024;

struct Synthesiser {
  // The audio thread renders under it.
  std::mutex lock;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::map<int, std::vector<std::uint8_t>> tunes;
  int nextTune = 0;
  fluid_player_t* player = nullptr;
  int playing = -1;
  std::atomic<bool> sounding{false};  // also while a stopped tune fades out
  int fadeLeft = 0;                   // frames of the fade still to render
  // The piece rendered last and how much of it the device has taken.
  std::array<std::int16_t, 2 * kPieceFrames> piece{};
  int pieceTaken = kPieceFrames;
  std::optional<std::uint64_t> firstFrame;  // the mixer's count at the tune's first frame
  std::vector<std::string> soundFonts;      // the paths, as chosen when the synthesiser was made
  std::map<Preset, Strikes> presets;        // what the tunes play, loaded from them
  std::vector<int> loadedSoundFonts;
};

// Never destroyed: the audio thread may still render while the process exits.
Synthesiser& TheSynthesiser() {
  static Synthesiser* const synthesiser = new Synthesiser;
  return *synthesiser;
}

int SDLCALL NoteSoundFont(const char* path, void* paths) {
  static_cast<std::vector<std::string>*>(paths)->emplace_back(path);
  return 1;  // on to the next
}

bool Create(Synthesiser& s) {
  s.settings = new_fluid_settings();
  if (s.settings == nullptr) return false;
  fluid_settings_setnum(s.settings, "synth.sample-rate", kFrameRate);
  fluid_settings_setint(s.settings, "synth.polyphony", kVoices);
  // Locked in memory, the sample points of every preset would all be kept there, also those of
  // the presets no tune plays (which the subset leaves unread).
  fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  s.synth = new_fluid_synth(s.settings);
  if (s.synth == nullptr) return false;
  fluid_synth_set_gain(s.synth, kGain);
  AddSubsetLoader(s.settings, s.synth);
  // The list as chosen now: SDL_mixer empties it whenever the device shuts.
  Mix_EachSoundFont(NoteSoundFont, &s.soundFonts);
  return true;
}

// With the lock held: every soundfont of the list, as SDL_mixer loaded them (the last one's
// presets come first), with what the presets need.
bool LoadSoundFonts(Synthesiser& s) {
  for (const int id : s.loadedSoundFonts) fluid_synth_sfunload(s.synth, id, 1);
  s.loadedSoundFonts.clear();
  LoadWithOneThread();
  std::vector<PresetUse> presets;
  for (const auto& [preset, strikes] : s.presets) presets.push_back({preset, strikes});
  for (const std::string& path : s.soundFonts) {
    const int id = LoadSoundFontSubset(s.synth, path, presets);
    if (id != FLUID_FAILED) s.loadedSoundFonts.push_back(id);
  }
  return !s.loadedSoundFonts.empty();
}

// With the lock held. Nothing sounds on: the voices go, and the reverb and the chorus still
// ring with what was cut. They ring out here, unheard, so none of it sounds (and clicks) at
// the next start (FluidSynth has no call that empties them).
void Silence(Synthesiser& s) {
  s.fadeLeft = 0;
  s.pieceTaken = kPieceFrames;
  fluid_synth_all_sounds_off(s.synth, -1);
  std::array<std::int16_t, 2 * kDrainFrames> scratch{};
  for (int rendered = 0; rendered < kFrameRate; rendered += kDrainFrames) {
    fluid_synth_write_s16(s.synth, kDrainFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
  }
}

// With the lock held. The player goes; its notes are let go, so they fade as at a note's end.
void DropPlayer(Synthesiser& s) {
  if (s.player == nullptr) return;
  fluid_player_stop(s.player);
  delete_fluid_player(s.player);
  s.player = nullptr;
  s.playing = -1;
  s.sounding = false;
  fluid_synth_all_notes_off(s.synth, -1);
}

}  // namespace

bool PrepareSynthesiser(std::span<const PresetUse> uses) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.synth == nullptr && !Create(s)) return false;
  bool more = false;
  for (const PresetUse& use : uses) {
    const auto [entry, added] = s.presets.try_emplace(use.preset);
    const Strikes before = entry->second;
    entry->second |= use.strikes;
    more = more || added || entry->second != before;
  }
  if (!s.loadedSoundFonts.empty() && !more) return true;
  if (LoadSoundFonts(s)) return true;
  diagnostics::ReportProblem(
      "the General MIDI soundfont could not be loaded; playing without music");
  return false;
}

int OpenTune(const std::uint8_t* bytes, std::size_t size) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.loadedSoundFonts.empty()) return -1;
  const int tune = s.nextTune++;
  s.tunes.emplace(tune, std::vector<std::uint8_t>(bytes, bytes + size));
  return tune;
}

void CloseTune(int tune) {
  StopTune(tune);
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  s.tunes.erase(tune);
}

bool PlayTune(int tune) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  const auto found = s.tunes.find(tune);
  if (found == s.tunes.end()) return false;
  const bool fading = s.fadeLeft > 0;  // a stop just now: its player has gone already
  DropPlayer(s);
  // A fresh player starts at the tune's first tick, whatever the last one had reached.
  s.player = new_fluid_player(s.synth);
  if (s.player == nullptr ||
      fluid_player_add_mem(s.player, found->second.data(), found->second.size()) != FLUID_OK) {
    DropPlayer(s);
    return false;
  }
  fluid_player_set_loop(s.player, 1);  // once through
  // While a stop's fade sounds, the audio thread starts the player at its end, so nothing of
  // the tune before sounds on into the start and the caller never renders the ringing out.
  if (!fading) {
    fluid_player_play(s.player);
    s.pieceTaken = kPieceFrames;
  }
  s.playing = tune;
  s.firstFrame.reset();
  s.sounding = true;
  return true;
}

void StopTune(int tune) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.playing != tune) return;
  const bool audible = s.sounding && fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING;
  DropPlayer(s);
  if (!audible) {
    Silence(s);
    return;
  }
  // The audio thread fades what sounds now and then silences the synthesiser: the stop itself
  // costs the caller nothing.
  s.fadeLeft = kFadeFrames;
  s.sounding = true;
}

TuneProgress ProgressOf(int tune) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.playing != tune) return {};
  return {.sounding = s.sounding,
          .begun = s.firstFrame.has_value(),
          .frames = s.firstFrame ? MixedFrames() - *s.firstFrame : 0};
}

namespace {

// With the lock held, on the audio thread: the tune's next frames into the buffer, a piece
// rendered whenever the last one is used up, as long as `more` allows a new one. The frames
// written; the rest of the buffer stays silent.
template <typename More>
int TakeFrames(Synthesiser& s, std::int16_t* into, int frames, More&& more) {
  int written = 0;
  while (written < frames) {
    if (s.pieceTaken == kPieceFrames) {
      if (!more()) break;
      fluid_synth_write_s16(s.synth, kPieceFrames, s.piece.data(), 0, 2, s.piece.data(), 1, 2);
      s.pieceTaken = 0;
    }
    const int take = std::min(frames - written, kPieceFrames - s.pieceTaken);
    std::copy_n(s.piece.data() + 2 * s.pieceTaken, 2 * take, into + 2 * written);
    s.pieceTaken += take;
    written += take;
  }
  return written;
}

// With the lock held, on the audio thread: the last frames of a stopped tune, falling to
// silence; the rest of the buffer stays silent.
void RenderFade(Synthesiser& s, std::int16_t* samples, int frames) {
  const int faded = TakeFrames(s, samples, std::min(frames, s.fadeLeft), [] { return true; });
  for (int frame = 0; frame < faded; ++frame) {
    const float gain = static_cast<float>(s.fadeLeft - frame - 1) / kFadeFrames;
    for (int channel = 0; channel < 2; ++channel) {
      std::int16_t& sample = samples[2 * frame + channel];
      sample = static_cast<std::int16_t>(static_cast<float>(sample) * gain);
    }
  }
  s.fadeLeft -= faded;
  if (s.fadeLeft > 0) return;
  Silence(s);
  if (s.player != nullptr) {
    fluid_player_play(s.player);  // a tune started during the fade
  } else {
    s.sounding = false;
  }
}

}  // namespace

void RenderTune(std::uint8_t* stream, int bytes) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int frames = bytes / kBytesPerFrame;
  if (s.fadeLeft > 0) {
    RenderFade(s, samples, frames);
    return;
  }
  if (s.player == nullptr || !s.sounding) return;
  if (!s.firstFrame) s.firstFrame = MixedFrames();
  // Like SDL_mixer's decoder: the music lasts while FluidSynth's player plays, its last
  // notes fading out in the seconds after the last event.
  TakeFrames(s, samples, frames, [&] {
    if (fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) return true;
    s.sounding = false;
    return false;
  });
}

bool TuneSounding() { return TheSynthesiser().sounding; }

}  // namespace zelkomi::platform::sound
