/*
 * Loads the sound module and starts it once, on the first caller's thread or, when the work was
 * deferred, on a thread of its own. One Loader, guarded by its mutex, holds the phase, the presets
 * gathered for the synthesiser, the work queued for the start and the final result. Sound and
 * BeginDeferredSound both move the phase to Running under the lock, so only one of them does the
 * work. The outcome is kept, failure included: nothing tries a second time.
 */
#include "platform/music/SoundLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/files/ModuleFile.h"

namespace zelkomi::platform {
namespace {

// Moves only forward: Idle to Running to Finished, with Deferred in between when DeferSound comes
// first.
enum class Phase { Idle, Deferred, Running, Finished };

struct Loader {
  std::mutex lock;
  std::condition_variable finished;
  Phase phase = Phase::Idle;
  std::vector<sound::PresetUse> presets;  // for the synthesiser the held-back work loads
  std::vector<std::function<void(const StartedSound&)>> afterStart;
  StartedSound sound;
};

// Never destroyed: the thread doing the held-back work may outlive the static destructors.
Loader& TheLoader() {
  static Loader* const loader = new Loader;
  return *loader;
}

void ReportNoModule(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("no sound module at " + path + " (" + reason +
                             "); playing without sound");
}

const sound::ModuleApi* LoadModule() {
  const files::OpenedModule opened = files::OpenModule(ZELKOMI_SOUND_MODULE_NAME);
  if (opened.library == nullptr) {
    ReportNoModule(opened.path, opened.problem);
    return nullptr;
  }
  const auto entry = reinterpret_cast<decltype(&ZelkomiSoundModule)>(
      dlsym(opened.library, kZelkomiSoundModuleSymbol));
  const sound::ModuleApi* module = entry == nullptr ? nullptr : entry();
  if (module != nullptr && module->version == sound::kModuleApiVersion) return module;
  // When the symbol was found but the table is missing or its version differs, dlerror has nothing
  // to tell and the text below stands in.
  const char* reason = dlerror();
  ReportNoModule(opened.path, reason != nullptr ? reason : "another version");
  return nullptr;
}

// The heavy work; with the synthesiser too when tunes wait for it.
StartedSound Start(const std::vector<sound::PresetUse>& presets) {
  StartedSound sound;
  const sound::ModuleApi* module = LoadModule();
  if (module == nullptr) return sound;
  sound.result = module->start();
  // Without presets no tune waits, so the synthesiser is left to the first tune that needs it.
  if (sound.result == sound::StartResult::Ready && !presets.empty() &&
      !module->prepareSynthesiser(presets.data(), presets.size())) {
    sound.result = sound::StartResult::NoSoundFont;
  }
  if (sound.result == sound::StartResult::Ready) sound.module = module;
  return sound;
}

// The work waiting for the start runs first, with the started sound, so whoever waits for the
// sound finds it done too.
void Finish(Loader& loader, StartedSound sound) {
  // Work may queue more work while it runs, so the queue is looked at again. Finding it empty and
  // setting Finished happen under one lock, so nothing can be queued in between and forgotten.
  for (;;) {
    std::vector<std::function<void(const StartedSound&)>> afterStart;
    {
      const std::lock_guard lock(loader.lock);
      if (loader.afterStart.empty()) {
        loader.sound = sound;
        loader.phase = Phase::Finished;
        loader.finished.notify_all();
        return;
      }
      afterStart.swap(loader.afterStart);
    }
    // Run without the lock, so work may call WhenSoundStarts. It must not call Sound, which would
    // wait for the very thread it runs on.
    for (const auto& work : afterStart) work(sound);
  }
}

}  // namespace

void DeferSound() {
  Loader& loader = TheLoader();
  const std::lock_guard lock(loader.lock);
  if (loader.phase == Phase::Idle) loader.phase = Phase::Deferred;
}

// Presets added once the start has taken its copy do not reach it; the sequencer prepares a tune's
// presets again before opening it.
void PrepareSoundFor(std::span<const sound::PresetUse> presets) {
  Loader& loader = TheLoader();
  const std::lock_guard lock(loader.lock);
  loader.presets.insert(loader.presets.end(), presets.begin(), presets.end());
}

void BeginDeferredSound() {
  Loader& loader = TheLoader();
  std::vector<sound::PresetUse> presets;
  {
    const std::lock_guard lock(loader.lock);
    // Also the way out when a call to Sound has already taken the deferred work over.
    if (loader.phase != Phase::Deferred) return;
    loader.phase = Phase::Running;
    presets = loader.presets;
  }
  std::thread([&loader, presets] { Finish(loader, Start(presets)); }).detach();
}

void WhenSoundStarts(std::function<void(const StartedSound&)> work) {
  Loader& loader = TheLoader();
  {
    const std::lock_guard lock(loader.lock);
    if (loader.phase == Phase::Deferred || loader.phase == Phase::Running) {
      loader.afterStart.push_back(std::move(work));
      return;
    }
  }
  // Outside the lock, because Sound takes the same mutex.
  work(Sound());
}

bool SoundWorkPending() {
  Loader& loader = TheLoader();
  const std::lock_guard lock(loader.lock);
  return loader.phase == Phase::Deferred || loader.phase == Phase::Running;
}

StartedSound Sound() {
  Loader& loader = TheLoader();
  std::unique_lock lock(loader.lock);
  if (loader.phase == Phase::Idle || loader.phase == Phase::Deferred) {
    // Held back, the work was to bring the synthesiser for the tunes already opened.
    const std::vector<sound::PresetUse> presets = loader.presets;
    // Set before the lock is let go, so a second caller waits below instead of starting the module
    // again.
    loader.phase = Phase::Running;
    lock.unlock();
    Finish(loader, Start(presets));
    lock.lock();
  }
  loader.finished.wait(lock, [&] { return loader.phase == Phase::Finished; });
  return loader.sound;
}

}  // namespace zelkomi::platform
