#include "platform/music/SoundLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/Problem.h"
#include "platform/files/Folder.h"
#include "platform/files/InstalledPlace.h"
#include "platform/files/ProgramFolder.h"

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
std::string ModuleFolder() {
  const std::vector<std::string> places = files::PlacesToLook(
      files::ProgramFolder(),
      {ZELKOMI_SOUND_MODULE_FROM_PROGRAM_FOLDER, ZELKOMI_INSTALLED_SOUND_MODULE_FOLDER});
  if (auto found = files::FirstFolderHolding(places, {ZELKOMI_SOUND_MODULE_NAME})) return *found;
  return places.empty() ? std::string() : places.front();
}

void ReportNoModule(const std::string& path, const std::string& reason) {
  diagnostics::ReportProblem("no sound module at " + path + " (" + reason +
                             "); playing without sound");
}

const sound::ModuleApi* LoadModule() {
  const std::string folder = ModuleFolder();
  const std::string path = folder + ZELKOMI_SOUND_MODULE_NAME;
  // Opened without waiting and loaded only as a regular file: a named pipe, a folder or a
  // device under its name would otherwise hold the loader, and with it the game, for good.
  const files::Descriptor folderFd = files::OpenFolder(folder);
  const files::OpenedFile opened =
      folderFd ? files::OpenRegularFile(folderFd.Get(), ZELKOMI_SOUND_MODULE_NAME, O_RDONLY,
                                        files::Links::Follow)
               : files::OpenedFile{{}, errno};
  if (!opened.file) {
    ReportNoModule(path, opened.Reason());
    return nullptr;
  }
  // The file checked is the file loaded, whatever is put under its name meanwhile, and at a
  // depth no path reaches.
  const std::string opener = "/proc/self/fd/" + std::to_string(opened.file.Get());
  void* library = dlopen(opener.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto entry = library == nullptr ? nullptr
                                        : reinterpret_cast<decltype(&ZelkomiSoundModule)>(
                                              dlsym(library, kZelkomiSoundModuleSymbol));
  const sound::ModuleApi* module = entry == nullptr ? nullptr : entry();
  if (module != nullptr && module->version == sound::kModuleApiVersion) return module;
  const char* reason = dlerror();
  ReportNoModule(path, reason != nullptr ? reason : "another version");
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
