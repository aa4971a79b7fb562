#include "platform/sound/DlsLibraryStart.h"

#include <dlfcn.h>

#include <mutex>

// FluidSynth's calls of these two bind here rather than in libinstpatch: the dynamic linker
// looks a symbol up through the objects a dlopen brought in, in the order they came, and this
// module came before the FluidSynth it brought in and the libinstpatch that one brought.
// Unstarted, the DLS loader still fails cleanly on a name no file has, as a subset's is, should
// FluidSynth's own loader refuse the subset. Once started, the library stays for the run.
extern "C" [[gnu::visibility("default")]] void ipatch_init() {}
extern "C" [[gnu::visibility("default")]] void ipatch_close() {}

namespace zelkomi::platform::sound {

void StartDlsLibrary() {
  static std::once_flag started;
  std::call_once(started, [] {
    // The next definition after this module's: libinstpatch's own, when FluidSynth has one.
    using Start = void (*)();
    if (const auto start = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "ipatch_init"))) start();
  });
}

}  // namespace zelkomi::platform::sound
