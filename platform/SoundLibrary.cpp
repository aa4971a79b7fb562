#include "platform/SoundLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/Problem.h"

namespace zelkomi::platform {
namespace {

enum class Phase { Idle, Deferred, Running, Finished };

struct Loader {
  std::mutex lock;
  std::condition_variable finished;
  Phase phase = Phase::Idle;
  std::vector<sound::Preset> presets;  // for the synthesiser the held-back work loads
  std::vector<std::function<void(const StartedSound&)>> afterStart;
  StartedSound sound;
};

// Never destroyed: the thread doing the held-back work may outlive the static destructors.
Loader& TheLoader() {
  static Loader* const loader = new Loader;
  return *loader;
}

// Beside the executable (a build tree, a portable folder), else where an installed copy keeps
// it: seen from the program's folder first, so a moved installation still finds it, then
// where the build was configured to install it. Failing all, the place beside the executable
// is the one the problem line names.
std::filesystem::path ModulePath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path programFolder = error ? "." : executable.parent_path();
  const std::filesystem::path candidates[] = {
      programFolder / ZELKOMI_SOUND_MODULE_NAME,
      programFolder / ZELKOMI_SOUND_MODULE_FROM_PROGRAM_FOLDER / ZELKOMI_SOUND_MODULE_NAME,
      std::filesystem::path(ZELKOMI_INSTALLED_SOUND_MODULE_FOLDER) / ZELKOMI_SOUND_MODULE_NAME,
  };
  for (const auto& candidate : candidates) {
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return candidates[0];
}

const sound::ModuleApi* LoadModule() {
  const std::string path = ModulePath().string();
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto entry = library == nullptr ? nullptr
                                        : reinterpret_cast<decltype(&ZelkomiSoundModule)>(
                                              dlsym(library, kZelkomiSoundModuleSymbol));
  const sound::ModuleApi* module = entry == nullptr ? nullptr : entry();
  if (module != nullptr && module->version == sound::kModuleApiVersion) return module;
  const char* reason = dlerror();
  diagnostics::ReportProblem("no sound module at " + path + " (" +
                             (reason != nullptr ? reason : "another version") +
                             "); playing without sound");
  return nullptr;
}

// The heavy work; with the synthesiser too when tunes wait for it.
StartedSound Start(const std::vector<sound::Preset>& presets) {
  StartedSound sound;
  const sound::ModuleApi* module = LoadModule();
  if (module == nullptr) return sound;
  sound.result = module->start();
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
    for (const auto& work : afterStart) work(sound);
  }
}

}  // namespace

void DeferSound() {
  Loader& loader = TheLoader();
  const std::lock_guard lock(loader.lock);
  if (loader.phase == Phase::Idle) loader.phase = Phase::Deferred;
}

void PrepareSoundFor(std::span<const sound::Preset> presets) {
  Loader& loader = TheLoader();
  const std::lock_guard lock(loader.lock);
  loader.presets.insert(loader.presets.end(), presets.begin(), presets.end());
}

void BeginDeferredSound() {
  Loader& loader = TheLoader();
  std::vector<sound::Preset> presets;
  {
    const std::lock_guard lock(loader.lock);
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
    const std::vector<sound::Preset> presets = loader.presets;
    loader.phase = Phase::Running;
    lock.unlock();
    Finish(loader, Start(presets));
    lock.lock();
  }
  loader.finished.wait(lock, [&] { return loader.phase == Phase::Finished; });
  return loader.sound;
}

}  // namespace zelkomi::platform
