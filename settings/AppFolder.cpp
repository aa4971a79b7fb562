/*
 * Finds the folder of the running program as a path, turns it into UTF-8 text and closes it with a
 * slash, so callers can append a file name directly.
 */
#include "settings/AppFolder.h"

#include <system_error>

namespace zelkomi::settings {

namespace {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  // The kernel's link names the executable itself, wherever it was started from.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) return executable.parent_path();
  // A successful call clears the error left by the link, so the test below concerns this call
  // alone.
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

}  // namespace

std::string WithTrailingSeparator(std::string path, char separator) {
  // Emptiness is tested first because back() on an empty string is undefined.
  if (path.empty() || path.back() != separator) path.push_back(separator);
  return path;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// "/opt/game" becomes "/opt/game/", while the root "/" stays single.
std::string AppFolder() { return WithTrailingSeparator(Utf8FromPath(ExecutableFolder()), '/'); }

}  // namespace zelkomi::settings
