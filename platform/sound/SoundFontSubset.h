#pragma once

#include <fluidsynth.h>

#include <span>
#include <string>

#include "platform/music/SoundModuleApi.h"

// A soundfont as FluidSynth is to read it for the game's tunes: only the presets they use (and
// those FluidSynth falls back on when one is missing), of those only the zones their notes
// reach, the instruments and samples those play, and of the sample points only the ones they
// read, packed together. So the synthesiser holds a few hundred kilobytes of a General MIDI set
// instead of the whole of it, and what it holds is the file's own, so the notes sound just the
// same.
namespace zelkomi::platform::sound {

// Teaches the synthesiser's loaders to read such subsets. Once per synthesiser, before the
// first LoadSoundFontSubset.
void AddSubsetLoader(fluid_settings_t* settings, fluid_synth_t* synth);

// Loads the SoundFont 2 file at `path` with what `presets` need, onto the top of the
// synthesiser's stack; the whole file when it cannot be read in parts (a compressed soundfont,
// or one with 24-bit points, say). FluidSynth's number for it, or -1 when it does not load at all.
int LoadSoundFontSubset(fluid_synth_t* synth, const std::string& path,
                        std::span<const PresetUse> presets);

}  // namespace zelkomi::platform::sound
