#pragma once

#include <cstddef>
#include <string>

namespace zelkomi::platform {

// The largest blast file read (a few seconds of sound at most), and the most it may become
// once decoded for the mixer: anything larger is broken, and stays silent.
inline constexpr std::size_t kLargestBlastFile = 4 * 1024 * 1024;
inline constexpr std::size_t kLargestDecodedBlast = 16 * 1024 * 1024;

// Plays a wave file over the music and returns at once. A blast while an earlier one still
// sounds plays alongside it. A missing or broken file stays silent; one that is not a regular
// file, or too large, is also said once on stderr.
void PlayBlastSound(const std::string& path);

// Reads and decodes the file ahead of its first blast, so that one is not late: on the thread
// that starts the sound when that work is held back or under way, else at once.
void PrepareBlastSound(const std::string& path);

}  // namespace zelkomi::platform
