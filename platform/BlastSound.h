#pragma once

#include <string>

namespace zelkomi::platform {

// Plays a wave file over the music and returns at once. A blast while an earlier one still
// sounds plays alongside it. A missing or broken file stays silent; nothing is reported.
void PlayBlastSound(const std::string& path);

}  // namespace zelkomi::platform
