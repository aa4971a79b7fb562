#pragma once

namespace zelkomi::platform::sound {

// Points SDL_mixer's list of soundfonts, which the synthesiser loads, at a General MIDI
// soundfont: the one the user names in SDL_SOUNDFONTS, else one that is installed. False,
// said on stderr, when there is none to read: the synthesiser would then play silence without
// any error, so MIDI is better refused.
bool ChooseSoundFont();

}  // namespace zelkomi::platform::sound
