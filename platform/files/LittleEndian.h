#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The chunked files the game reads (RIFF wave files and soundfonts) keep their numbers
// little-endian and name each chunk by a four-letter tag.
namespace zelkomi::files {

// The count bytes (1 to 4) at `at` as an unsigned number; the caller has checked that they lie
// within the bytes.
inline std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The number's count low bytes (1 to 4), lowest first, after the bytes.
inline void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Whether the four bytes at `at` are the tag; false when they do not all lie within the bytes.
inline bool IsTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  if (at > bytes.size() || bytes.size() - at < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

}  // namespace zelkomi::files
