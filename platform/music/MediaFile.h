#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelkomi::platform {

// Reads a media file of the game whole, never blocking on it: the file is opened without
// waiting, so a named pipe (or a link to one) under its name cannot hold the game up. What is
// not a regular file, or is larger than `largest` bytes, is refused with one line on stderr
// that ends in `withoutIt` (what the game does without the file). A missing file is refused
// without a word: the game simply goes without it.
std::optional<std::vector<std::uint8_t>> ReadMediaFile(const std::string& path, std::size_t largest,
                                                       std::string_view withoutIt);

}  // namespace zelkomi::platform
