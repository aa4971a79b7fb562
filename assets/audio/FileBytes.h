#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkomi::media {

// Writes `bytes` to `path`, replacing the file; false when it cannot be written in full.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace zelkomi::media
