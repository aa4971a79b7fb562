#include "platform/sound/QuietLibraries.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <initializer_list>

namespace zelkomi::platform::sound {
namespace {

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
extern "C" void IgnoreJackMessage(const char*) {}

// A library the sound libraries have already brought in; null when it is not there.
void* LoadedLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD); }

template <typename Function>
Function Symbol(void* library, const char* name) {
  return library == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

void QuietSoundLibraries() {
  for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  // SDL reaches ALSA and JACK through the libraries FluidSynth links, which are loaded with
  // this module; the handles stay open for the run.
  using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetAlsaHandler = int (*)(AlsaHandler);
  if (const auto set =
          Symbol<SetAlsaHandler>(LoadedLibrary("libasound.so.2"), "snd_lib_error_set_handler")) {
    set(IgnoreAlsaMessage);
  }
  using SetJackFunction = void (*)(void (*)(const char*));
  void* jack = LoadedLibrary("libjack.so.0");
  for (const char* setter : {"jack_set_error_function", "jack_set_info_function"}) {
    if (const auto set = Symbol<SetJackFunction>(jack, setter)) set(IgnoreJackMessage);
  }
}

void LoadWithOneThread() {
  using SetThreads = void (*)(int);
  if (const auto set = Symbol<SetThreads>(LoadedLibrary("libgomp.so.1"), "omp_set_num_threads")) {
    set(1);
  }
}

}  // namespace zelkomi::platform::sound
