#pragma once

namespace zelkomi::platform::sound {

// The sound libraries print complaints of their own on standard error (ALSA without a sound
// card eight lines, JACK without its server two, FluidSynth its warnings), where the game's
// one line already says what matters. Their messages are turned off at their source: the
// standard error descriptor is never touched, as it may not be standard error at all (a
// program started with it closed gives its number to the next file it opens).
void QuietSoundLibraries();

// FluidSynth loads a soundfont's samples with a team of OpenMP threads as wide as the
// machine, which only spin against each other: one thread loads them faster. For the calling
// thread, which then does the loading.
void LoadWithOneThread();

}  // namespace zelkomi::platform::sound
