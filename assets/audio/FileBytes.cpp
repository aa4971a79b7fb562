/*
 * Writes a whole buffer in one go and judges success only after the close, when buffered bytes
 * have been flushed.
 */
#include "assets/audio/FileBytes.h"

#include <fstream>

namespace zelkomi::media {

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

}  // namespace zelkomi::media
