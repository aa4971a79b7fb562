#pragma once

#include <bitset>
#include <compare>
#include <cstddef>
#include <cstdint>

// What the sound module (libzelkomi_sound.so, which alone links SDL_mixer and FluidSynth)
// offers the game. The game loads the module only when the sound's work begins, so those
// libraries cost nothing on the way to the first picture of the window.
namespace zelkomi::platform::sound {

// Bumped whenever the table below changes, so a stale module beside a newer game is refused.
inline constexpr int kModuleApiVersion = 2;

// Sample frames a second of the output, the synthesiser and every count of frames.
inline constexpr int kFrameRate = 44100;
// Frames the mixer puts out at a time: its count of frames moves in these steps.
inline constexpr int kBufferFrames = 384;

enum class StartResult : int { Ready, NoAudioDevice, NoSoundFont };

// A preset of a General MIDI soundfont: a bank (128 holds the drum kits) and a program in it.
struct Preset {
  std::uint16_t bank = 0;
  std::uint8_t program = 0;
  friend auto operator<=>(const Preset&, const Preset&) = default;
};

// The keys a preset's notes strike and the velocities they strike them with, a bit each. Of a
// preset the synthesiser keeps only the zones these reach: a key of one note and the velocity
// of another may meet there, so at worst it keeps a zone too many, never one too few.
struct Strikes {
  std::bitset<128> keys;
  std::bitset<128> velocities;
  Strikes& operator|=(const Strikes& more) {
    keys |= more.keys;
    velocities |= more.velocities;
    return *this;
  }
  friend bool operator==(const Strikes&, const Strikes&) = default;
};

// A preset and how the tunes play it.
struct PresetUse {
  Preset preset;
  Strikes strikes;
  friend bool operator==(const PresetUse&, const PresetUse&) = default;
};

// Where a tune is: whether the synthesiser still plays it (its last note and the fading after
// it), and how many frames the mixer has put out since its first frame.
struct TuneProgress {
  bool sounding = false;
  bool begun = false;  // its first frame has been mixed; until then no frame counts
  std::uint64_t frames = 0;
};

struct ModuleApi {
  int version;
  // Once: the audio libraries, a look at the device and the choice of the soundfont. Says on
  // standard error what is missing.
  StartResult (*start)();
  // The synthesiser with what tunes are to play of its soundfonts' presets: loaded at the
  // first call, and again with more at a call that brings presets or strikes it lacks. False,
  // said on stderr, when no soundfont loads.
  bool (*prepareSynthesiser)(const PresetUse* uses, std::size_t count);
  // A MIDI file the synthesiser keeps a copy of, its presets prepared; a tune number, or -1.
  int (*openTune)(const std::uint8_t* bytes, std::size_t size);
  void (*closeTune)(int tune);
  // From its first note; the device opens for it on a thread of its own if it is shut, the
  // tune waiting in its first buffer. Another tune playing stops.
  bool (*playTune)(int tune);
  void (*stopTune)(int tune);
  TuneProgress (*tuneProgress)(int tune);
  // A wave file, decoded for the device's one format; a sound number, or -1.
  int (*loadSound)(const std::uint8_t* bytes, std::size_t size);
  // Plays over whatever sounds already, the sum kept from clipping; the device opens for it as
  // for a tune.
  void (*playSound)(int sound);
  // Blasts queued or sounding at this moment.
  int (*soundsPlaying)();
  // Frames the mixer has put out since the module was started, over every opening of the
  // device.
  std::uint64_t (*mixedFrames)();
  // Whether the device is open now: it is only while a tune plays or a sound sounds.
  bool (*outputOpen)();
};

}  // namespace zelkomi::platform::sound

// The one symbol the module exports.
extern "C" const zelkomi::platform::sound::ModuleApi* ZelkomiSoundModule();
inline constexpr const char* kZelkomiSoundModuleSymbol = "ZelkomiSoundModule";
