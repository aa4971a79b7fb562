#pragma once

#include "settings/SettingsRecord.h"

namespace zelkomi::settings {

// The one record of the whole run: all zero at process start, filled by LoadSettings during
// the main window's start-up and written back by the save at its close.
inline SettingsRecord Settings{};

}  // namespace zelkomi::settings
