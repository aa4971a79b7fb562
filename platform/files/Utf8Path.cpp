/*
 * Converts between UTF-8 strings and std::filesystem::path by way of std::u8string, the type that
 * marks the bytes as UTF-8, and completes paths with a separator.
 */
#include "platform/files/Utf8Path.h"

namespace zelkomi::files {

std::string WithTrailingSeparator(std::string path, char separator) {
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

}  // namespace zelkomi::files
