#include "platform/sound/TuneSynthesiser.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/sound/OutputDevice.h"
#include "platform/sound/PieceRing.h"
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
// Rendered ahead: about 190 ms of the tune, asked for again when half of it is left.
constexpr int kAheadPieces = 8;
// The renderer ahead runs only when nothing else wants the processor. Kept waiting longer than
// this for a piece, it leaves the rest to the audio thread, so a busy machine never finds the
// synthesiser's lock held by a thread it has set aside.
constexpr std::chrono::milliseconds kAheadTooLate{5};
constexpr std::uint64_t kNotBegun = std::numeric_limits<std::uint64_t>::max();

using Clock = std::chrono::steady_clock;

struct Synthesiser {
  // Held to render and to change what plays. The audio thread takes it only when the pieces
  // rendered ahead run out, and for a stop's fade.
  std::mutex lock;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::map<int, std::vector<std::uint8_t>> tunes;
  int nextTune = 0;
  fluid_player_t* player = nullptr;
  int playing = -1;
  std::atomic<bool> sounding{false};  // also while a stopped tune fades out
  std::atomic<bool> live{false};      // the player plays: more pieces are to be rendered
  // Frames of a stop's fade still to sound; changed with the lock held, looked at without it.
  std::atomic<int> fadeLeft{0};
  PieceRing<kPieceFrames, kAheadPieces> pieces;
  // The renderer ahead is asked for more when this turns 1 (a word, which the kernel waits on
  // directly), and when.
  std::atomic<std::uint32_t> aheadAsked{0};
  std::atomic<Clock::rep> askedAt{0};
  std::atomic<std::uint64_t> firstFrame{kNotBegun};  // the mixer's count at the tune's first frame
  std::vector<std::string> soundFonts;  // the paths, as chosen when the synthesiser was made
  std::map<Preset, Strikes> presets;    // what the tunes play, loaded from them
  std::vector<int> loadedSoundFonts;
};

// Never destroyed: the audio thread or the renderer ahead may still render while the process
// exits.
Synthesiser& TheSynthesiser() {
  static Synthesiser* const synthesiser = new Synthesiser;
  return *synthesiser;
}

void AskAhead(Synthesiser& s) {
  if (s.aheadAsked.load(std::memory_order_relaxed) != 0) return;
  s.askedAt.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  s.aheadAsked.store(1, std::memory_order_release);
  s.aheadAsked.notify_one();
}

// With the lock held: the synthesiser's next piece into the ring, which has room.
void RenderPiece(Synthesiser& s) {
  auto& piece = s.pieces.Next();
  fluid_synth_write_s16(s.synth, kPieceFrames, piece.data(), 0, 2, piece.data(), 1, 2);
  s.pieces.Put();
}

// With the lock held: the player's next piece into the ring, while it plays and there is room.
// Like SDL_mixer's decoder, the music lasts while FluidSynth's player plays, its last notes
// fading out in the seconds after the last event.
bool PutPiece(Synthesiser& s) {
  if (!s.live || s.pieces.Full()) return false;
  if (fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING) {
    s.live = false;
    return false;
  }
  RenderPiece(s);
  return true;
}

// The renderer ahead, at idle priority, so that a window's or a display server's wake-up never
// waits behind a piece of the tune on a busy processor.
[[noreturn]] void RenderAhead() {
  pthread_setname_np(pthread_self(), "TuneAhead");
  const sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);  // if refused, it merely competes
  Synthesiser& s = TheSynthesiser();
  for (;;) {
    s.aheadAsked.wait(0, std::memory_order_acquire);
    Clock::time_point last{Clock::duration{s.askedAt.load(std::memory_order_relaxed)}};
    s.aheadAsked.store(0, std::memory_order_relaxed);
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (now - last > kAheadTooLate) break;
      last = now;
      const std::lock_guard lock(s.lock);
      if (!PutPiece(s)) break;
    }
  }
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
  std::thread(RenderAhead).detach();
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
  s.pieces.DropAll();
  fluid_synth_all_sounds_off(s.synth, -1);
  std::array<std::int16_t, 2 * kDrainFrames> scratch{};
  for (int rendered = 0; rendered < kFrameRate; rendered += kDrainFrames) {
    fluid_synth_write_s16(s.synth, kDrainFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
  }
}

// With the lock held. The player goes; its notes are let go, so they fade as at a note's end.
// What was rendered ahead still sounds, unless the caller says otherwise.
void DropPlayer(Synthesiser& s) {
  if (s.player == nullptr) return;
  fluid_player_stop(s.player);
  delete_fluid_player(s.player);
  s.player = nullptr;
  s.playing = -1;
  s.live = false;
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
    s.sounding = s.fadeLeft > 0;
    return false;
  }
  fluid_player_set_loop(s.player, 1);  // once through
  // While a stop's fade sounds, the audio thread starts the player at its end, so nothing of
  // the tune before sounds on into the start and the caller never renders the ringing out.
  s.playing = tune;
  s.firstFrame = kNotBegun;
  s.sounding = true;
  if (!fading) {
    fluid_player_play(s.player);
    s.pieces.DropAll();
    s.live = true;
    AskAhead(s);
  }
  return true;
}

void StopTune(int tune) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.playing != tune) return;
  DropPlayer(s);
  // The fade under way goes on; the tune started during it never sounds.
  if (s.fadeLeft > 0) return;
  if (!s.sounding) {
    Silence(s);
    return;
  }
  // The audio thread fades what sounds now and then silences the synthesiser: the stop itself
  // costs the caller nothing.
  s.fadeLeft = kFadeFrames;
}

TuneProgress ProgressOf(int tune) {
  Synthesiser& s = TheSynthesiser();
  const std::lock_guard lock(s.lock);
  if (s.playing != tune) return {};
  const std::uint64_t first = s.firstFrame;
  return {.sounding = s.sounding,
          .begun = first != kNotBegun,
          .frames = first != kNotBegun ? MixedFrames() - first : 0};
}

namespace {

// With the lock held, on the audio thread: the last frames of a stopped tune, falling to
// silence (those rendered ahead, then the released notes); the rest of the buffer stays silent.
void RenderFade(Synthesiser& s, std::int16_t* samples, int frames) {
  const int left = s.fadeLeft;
  const int wanted = std::min(frames, left);
  int faded = s.pieces.Take(samples, wanted);
  while (faded < wanted) {
    RenderPiece(s);
    faded += s.pieces.Take(samples + 2 * faded, wanted - faded);
  }
  for (int frame = 0; frame < faded; ++frame) {
    const float gain = static_cast<float>(left - frame - 1) / kFadeFrames;
    for (int channel = 0; channel < 2; ++channel) {
      std::int16_t& sample = samples[2 * frame + channel];
      sample = static_cast<std::int16_t>(static_cast<float>(sample) * gain);
    }
  }
  s.fadeLeft = left - faded;
  if (left > faded) return;
  Silence(s);
  if (s.player != nullptr) {
    fluid_player_play(s.player);  // a tune started during the fade
    s.live = true;
    AskAhead(s);
  } else {
    s.sounding = false;
  }
}

}  // namespace

void RenderTune(std::uint8_t* stream, int bytes) {
  Synthesiser& s = TheSynthesiser();
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int frames = bytes / kBytesPerFrame;
  if (s.fadeLeft > 0) {
    const std::lock_guard lock(s.lock);
    if (s.fadeLeft > 0) {
      RenderFade(s, samples, frames);
      return;
    }
  }
  if (!s.sounding) return;
  if (s.firstFrame == kNotBegun) s.firstFrame = MixedFrames();
  int written = s.pieces.Take(samples, frames);
  if (written < frames) {
    // The renderer ahead is behind, or was kept from running: the rest is rendered here, once
    // any piece it is rendering now is in.
    const std::lock_guard lock(s.lock);
    for (;;) {
      written += s.pieces.Take(samples + 2 * written, frames - written);
      if (written == frames || !PutPiece(s)) break;
    }
    if (written < frames && !s.live && s.fadeLeft == 0) s.sounding = false;
  }
  if (s.live && s.pieces.Waiting() <= kAheadPieces / 2) AskAhead(s);
}

bool TuneSounding() { return TheSynthesiser().sounding; }

}  // namespace zelkomi::platform::sound
