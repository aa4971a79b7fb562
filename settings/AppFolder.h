#pragma once

#include <filesystem>
#include <string>

namespace zelkomi::settings {

// The path with one separator appended, unless it already ends in one; an empty path
// becomes the separator alone.
std::string WithTrailingSeparator(std::string path, char separator);

// Paths travel through the program as UTF-8 strings; these cross to and from the file
// system's own type without any change of the bytes on this platform.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// The program's folder: the one that holds the running executable (the current folder when
// the system cannot tell, as for a path too long for it), in UTF-8 and ending in '/'. The
// media files are this folder + their name, and so is the settings file where the folder is
// writable.
std::string AppFolder();

}  // namespace zelkomi::settings
