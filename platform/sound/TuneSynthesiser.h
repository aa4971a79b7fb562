#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/music/SoundModuleApi.h"

// The tunes' synthesiser: FluidSynth driven by the game itself, with the settings SDL_mixer's
// MIDI decoder gave it (its sample rate and gain, FluidSynth's own reverb and chorus) and only
// as many voices as the tunes need, rendered into the mixer's music. One tune plays at a time.
namespace zelkomi::platform::sound {

// The synthesiser, made at the first call, with what tunes play of the presets of the
// soundfonts in SDL_mixer's list (loaded again when a call brings presets or strikes it lacks).
// False, said on stderr, when none of them loads.
bool PrepareSynthesiser(std::span<const PresetUse> uses);

// A MIDI file of which the synthesiser keeps a copy, its presets prepared: its number, or -1.
int OpenTune(const std::uint8_t* bytes, std::size_t size);
void CloseTune(int tune);
// From its first note; the tune that played before stops, its notes let go. The output is to
// be asked for after.
bool PlayTune(int tune);
// Fades the tune out within a few milliseconds, on the audio thread; nothing of it sounds on
// at its next start.
void StopTune(int tune);
TuneProgress ProgressOf(int tune);

// The mixer's music: the playing tune rendered over the silence of the buffer.
void RenderTune(std::uint8_t* stream, int bytes);
bool TuneSounding();

}  // namespace zelkomi::platform::sound
