// The sound module's one entry: the table of what it offers the game.
#include "platform/SoundModuleApi.h"
#include "platform/sound/BlastSounds.h"
#include "platform/sound/OutputDevice.h"
#include "platform/sound/QuietLibraries.h"
#include "platform/sound/SoundFontChoice.h"
#include "platform/sound/TuneSynthesiser.h"

namespace zelkomi::platform::sound {
namespace {

StartResult Start() {
  static const StartResult result = [] {
    QuietSoundLibraries();
    if (!StartOutput({.render = RenderTune, .sounding = TuneSounding}) || !ProbeOutput()) {
      return StartResult::NoAudioDevice;
    }
    return ChooseSoundFont() ? StartResult::Ready : StartResult::NoSoundFont;
  }();
  return result;
}

bool Prepare(const Preset* presets, std::size_t count) {
  return PrepareSynthesiser(std::span(presets, count));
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
