#include "settings/AppFolder.h"

#include <system_error>
#include <utility>

namespace zelkomi::settings {

std::string WithTrailingSeparator(std::string path, char separator) {
  if (path.empty() || path.back() != separator) path.push_back(separator);
  return path;
}

std::string WithTrailingBackslash(std::string path) {
  return WithTrailingSeparator(std::move(path), '\\');
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  // The kernel's link names the executable itself, wherever it was started from.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) return executable.parent_path();
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

void SetAppFolder() { AppFolder = WithTrailingSeparator(Utf8FromPath(ProgramFolder()), '/'); }

}  // namespace zelkomi::settings
