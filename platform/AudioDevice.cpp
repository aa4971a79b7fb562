#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "diagnostics/Problem.h"

namespace zelkomi::platform {
namespace {

constexpr int kFrameRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// Debian's General MIDI soundfont (timgm6mb-soundfont) and the names it is reached by.
constexpr std::array<const char*, 3> kSoundFontCandidates = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// SDL_mixer's own hint, which its header does not name.
constexpr const char* kForceUserSoundFontsHint = "SDL_FORCE_SOUNDFONTS";

std::atomic<std::uint64_t> mixedFrames{0};
int frameRate = kFrameRate;
int bytesPerFrame = 0;

// Runs on the audio thread after each buffer is mixed.
void CountMixedFrames(void*, Uint8*, int length) {
  mixedFrames.fetch_add(static_cast<std::uint64_t>(length / bytesPerFrame),
                        std::memory_order_relaxed);
}

// While the device is probed, the sound libraries may print a screenful of their own
// complaints (ALSA without a card prints eight lines); the game's one line says it all.
class StderrSilenced {
 public:
  StderrSilenced() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~StderrSilenced() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  StderrSilenced(const StderrSilenced&) = delete;
  StderrSilenced& operator=(const StderrSilenced&) = delete;

 private:
  int saved_ = -1;
};

bool OpenDevice() {
  bool opened = false;
  // The window closes itself on SIGINT and SIGTERM and saves the settings: SDL must not take
  // those signals over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    const StderrSilenced quiet;
    opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
             Mix_OpenAudio(kFrameRate, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) == 0;
  }
  if (!opened) {
    diagnostics::ReportProblem(std::string("no audio device (") + SDL_GetError() +
                               "); playing without sound");
    return false;
  }
  Mix_Init(MIX_INIT_MID);
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frameRate, &format, &channels);
  bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  Mix_SetPostMix(CountMixedFrames, nullptr);
  return true;
}

int SDLCALL IsRegularFile(const char* path, void*) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? 1 : 0;
}

// Whether one of the soundfonts the mixer would play with is there to be read.
bool SoundFontInUseExists() { return Mix_EachSoundFont(IsRegularFile, nullptr) != 0; }

bool ChooseSoundFont() {
  // This build of SDL_mixer picks a soundfont of its own as the device opens, and that pick
  // would hide the one the user names in SDL_SOUNDFONTS: the hint lets the user's win.
  SDL_SetHint(kForceUserSoundFontsHint, "1");
  if (SoundFontInUseExists()) return true;
  // Nothing to read there: an installed soundfont takes the place of a name that leads nowhere.
  SDL_SetHint(kForceUserSoundFontsHint, "0");
  const auto installed = std::ranges::find_if(kSoundFontCandidates, [](const char* candidate) {
    return IsRegularFile(candidate, nullptr);
  });
  if (installed != kSoundFontCandidates.end()) Mix_SetSoundFonts(*installed);
  if (SoundFontInUseExists()) return true;
  diagnostics::ReportProblem(
      "no General MIDI soundfont (package timgm6mb-soundfont); playing without music");
  return false;
}

}  // namespace

bool AudioDeviceReady() {
  static const bool ready = OpenDevice();
  return ready;
}

int AudioFrameRate() { return frameRate; }

std::uint64_t MixedFrames() { return mixedFrames.load(std::memory_order_relaxed); }

bool SoundFontReady() {
  static const bool ready = ChooseSoundFont();
  return ready;
}

}  // namespace zelkomi::platform
