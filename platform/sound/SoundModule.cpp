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

// The tune, and the blasts mixed over it.
void RenderAll(std::uint8_t* stream, int bytes) {
  RenderTune(stream, bytes);
  MixSoundsInto(stream, bytes);
}
bool AnythingSounds() { return TuneSounding() || SoundsPlaying() > 0; }

StartResult Start() {
  static const StartResult result = WithThreadTidied([] {
    QuietSoundLibraries();
    if (!StartOutput({.render = RenderAll, .sounding = AnythingSounds})) {
      return StartResult::NoAudioDevice;
    }
    // Without a device the game plays silent to its end: SDL's audio is not kept for it.
    if (!ProbeOutput()) {
      EndOutput();
      return StartResult::NoAudioDevice;
    }
    return ChooseSoundFont() ? StartResult::Ready : StartResult::NoSoundFont;
  }());
  return result;
}

bool Prepare(const PresetUse* uses, std::size_t count) {
  return WithThreadTidied(PrepareSynthesiser(std::span(uses, count)));
}

bool OutputOpen() {
  bool result = false;
  WhileOutputStays([&](bool open) { result = open; });
  return result;
}

// The tune is ready before the device is asked for, so its first frames are the device's.
bool PlayTuneWithOutput(int tune) {
  if (!PlayTune(tune)) return false;
  WantOutput();
  return true;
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
