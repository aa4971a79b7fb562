#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/music/SoundModuleApi.h"

// The sound module (SDL, SDL_mixer and FluidSynth behind it), loaded on first need. The
// program holds its heavy work back until a moment after the window has shown itself: loading
// the libraries, looking at the device and loading the synthesiser with its soundfont take tens
// of milliseconds that neither the first picture nor the rest of the start waits for.
namespace zelkomi::platform {

// From now on the work waits for BeginDeferredSound: meanwhile the music's open command only
// reads its file.
void DeferSound();
// The presets a tune opened meanwhile plays, for the synthesiser the held-back work loads.
void PrepareSoundFor(std::span<const sound::PresetUse> presets);
// Begins the held-back work on a thread of its own; a command that needs it waits for it.
void BeginDeferredSound();
// Whether the work is held back or under way on that thread.
bool SoundWorkPending();

struct StartedSound {
  const sound::ModuleApi* module = nullptr;  // set only when the sound is ready
  sound::StartResult result = sound::StartResult::NoAudioDevice;
};

// Runs `work` with the started sound: at once unless the start is held back or under way, else
// on the thread that does the start, before the sound counts as started.
void WhenSoundStarts(std::function<void(const StartedSound&)> work);
// The module, started: done here by the first call, unless held-back work runs elsewhere,
// which it waits for. What is missing has been said on stderr.
StartedSound Sound();

}  // namespace zelkomi::platform
