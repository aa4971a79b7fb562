#pragma once

namespace zelkomi::platform::sound {

// FluidSynth starts libinstpatch, the library its DLS loader reads with, for every synthesiser
// it makes: some hundred object types registered, and most of that library and of GObject
// paged in, close to 1 MB, while the subsets of SoundFont 2 files the game plays are read by
// FluidSynth's own loader. This module holds the start back (DlsLibraryStart.cpp) until a
// soundfont is to be loaded whole, which may be a DLS file: call this first. Once a run.
void StartDlsLibrary();

}  // namespace zelkomi::platform::sound
