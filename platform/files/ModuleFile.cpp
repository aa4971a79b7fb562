#include "platform/files/ModuleFile.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/Folder.h"
#include "platform/files/InstalledPlace.h"
#include "platform/files/ProgramFolder.h"

namespace zelkomi::files {
namespace {

// The first place that holds the module; failing all, the place beside the executable, which
// the problem line then names.
std::string ModuleFolder(std::string_view fileName) {
  const std::vector<std::string> places = PlacesToLook(
      ProgramFolder(), {ZELKOMI_MODULES_FROM_PROGRAM_FOLDER, ZELKOMI_INSTALLED_MODULE_FOLDER});
  if (auto found = FirstFolderHolding(places, {fileName})) return *found;
  return places.empty() ? std::string() : places.front();
}

}  // namespace

OpenedModule OpenModule(std::string_view fileName) {
  OpenedModule module;
  const std::string folder = ModuleFolder(fileName);
  module.path = folder + std::string(fileName);
  const Descriptor folderFd = OpenFolder(folder);
  OpenedFile opened =
      folderFd ? OpenRegularFile(folderFd.Get(), std::string(fileName), O_RDONLY, Links::Follow)
               : OpenedFile{{}, errno};
  if (!opened.file) {
    module.problem = opened.Reason();
    return module;
  }
  const std::string opener = "/proc/self/fd/" + std::to_string(opened.file.Get());
  // Bound lazily: a module is built with the program and checks its version before anything
  // of it is called, and its symbols and those of the libraries it brings are resolved as they
  // are first used, so the start does not pay for the many the game never calls.
  module.library = dlopen(opener.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module.library == nullptr) {
    const char* reason = dlerror();
    module.problem = reason != nullptr ? reason : "not loadable";
    return module;
  }
  // The loader knows the module by the name it was opened under: the descriptor stays open
  // with it, so that no later module opened under the same number is taken for this one.
  opened.file.Release();
  return module;
}

}  // namespace zelkomi::files
