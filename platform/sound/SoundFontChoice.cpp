#include "platform/sound/SoundFontChoice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "diagnostics/Problem.h"

namespace zelkomi::platform::sound {
namespace {

// Debian's General MIDI soundfont (timgm6mb-soundfont) and the names it is reached by.
constexpr std::array<const char*, 3> kSoundFontCandidates = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// SDL_mixer's own hint, which its header does not name.
constexpr const char* kForceUserSoundFontsHint = "SDL_FORCE_SOUNDFONTS";

int SDLCALL IsRegularFile(const char* path, void*) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? 1 : 0;
}

// Whether one of the soundfonts in the list is there to be read.
bool SoundFontInUseExists() { return Mix_EachSoundFont(IsRegularFile, nullptr) != 0; }

}  // namespace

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

}  // namespace zelkomi::platform::sound
