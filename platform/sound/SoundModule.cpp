// The sound module's one entry: the table of what it offers the game.
#include <SDL_thread.h>

#include "platform/music/SoundModuleApi.h"
#include "platform/sound/BlastSounds.h"
#include "platform/sound/OutputDevice.h"
#include "platform/sound/QuietLibraries.h"
#include "platform/sound/SoundFontChoice.h"
#include "platform/sound/TuneSynthesiser.h"

namespace zelkomi::platform::sound {
namespace {

// The game may start the sound, and load the synthesiser, from a thread that ends afterwards:
// SDL's data for the thread goes with the work, as SDL never learns of its end.
template <typename Result>
Result WithThreadTidied(Result result) {
  SDL_TLSCleanup();
  return result;
}

StartResult Start() {
  static const StartResult result = WithThreadTidied([] {
    QuietSoundLibraries();
    if (!StartOutput({.render = RenderTune, .sounding = TuneSounding}) || !ProbeOutput()) {
      return StartResult::NoAudioDevice;
    }
    return ChooseSoundFont() ? StartResult::Ready : StartResult::NoSoundFont;
  }());
  return result;
}

bool Prepare(const Preset* presets, std::size_t count) {
  return WithThreadTidied(PrepareSynthesiser(std::span(presets, count)));
}

bool OutputOpen() {
  bool result = false;
  WhileOutputStays([&](bool open) { result = open; });
  return result;
}

bool PlayTuneWithOutput(int tune) {
  bool played = false;
  if (StartAndOpenOutput([&] { played = PlayTune(tune); })) return played;
  StopTune(tune);
  return false;
}

constexpr ModuleApi kApi{
    .version = kModuleApiVersion,
    .start = Start,
    .prepareSynthesiser = Prepare,
    .openTune = OpenTune,
    .closeTune = CloseTune,
    .playTune = PlayTuneWithOutput,
    .stopTune = StopTune,
    .tuneProgress = ProgressOf,
    .loadSound = LoadSound,
    .playSound = PlaySound,
    .soundsPlaying = SoundsPlaying,
    .mixedFrames = MixedFrames,
    .outputOpen = OutputOpen,
};

}  // namespace
}  // namespace zelkomi::platform::sound

extern "C" __attribute__((visibility("default"))) const zelkomi::platform::sound::ModuleApi*
ZelkomiSoundModule() {
  return &zelkomi::platform::sound::kApi;
}
