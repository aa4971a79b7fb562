#pragma once

namespace zelkomi::ui {

// When the Wayland compositor goes away under the game, the toolkit's Wayland plugin says so
// in a warning and ends the process at once, past every exit handler (a lost X server ends it
// through exit(), where the exit handler saves). The warning is the last moment the game
// has: from here on it calls save there, before the warning goes out as usual.
void SaveWhenTheCompositorGoes(void (*save)());

}  // namespace zelkomi::ui
