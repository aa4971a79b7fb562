#pragma once

#include <filesystem>
#include <string>

namespace zelkomi::files {

// The path with one separator appended, unless it already ends in one; an empty path
// becomes the separator alone.
std::string WithTrailingSeparator(std::string path, char separator);

// Paths travel through the program as UTF-8 strings; these cross to and from the file
// system's own type without any change of the bytes on this platform.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace zelkomi::files
