#pragma once

#include <filesystem>
#include <string>

namespace zelkomi::settings {

// The path with one separator appended, unless it already ends in one; an empty path
// becomes the separator alone.
std::string WithTrailingSeparator(std::string path, char separator);

// WithTrailingSeparator for a backslash, the way Windows paths end.
std::string WithTrailingBackslash(std::string path);

// The folder that holds the running executable, or the current folder when the system
// cannot tell.
std::filesystem::path ProgramFolder();

// Paths travel through the program as UTF-8 strings; these cross to and from the file
// system's own type without any change of the bytes on this platform.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// The program's folder, ending in '/'. Every file the program uses is AppFolder + its name.
inline std::string AppFolder;

// Sets AppFolder once at start-up, before anything reads it.
void SetAppFolder();

}  // namespace zelkomi::settings
