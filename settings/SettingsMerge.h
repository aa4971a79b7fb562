#pragma once

#include "settings/SettingsRecord.h"

namespace zelkomi::settings {

// What a run writes back when another copy of the game may have saved into the same file
// since this run began: the file's record as it is now, with this run's own doings on top.
// - a game setting or key this run changed (now differs from start) takes this run's value;
//   the others stay as stored;
// - the wins this run gained (now above start) are added to the stored counts, which stop at
//   the 16-bit limit;
// - a count this run lowered (only the settings dialog's Clear does that) takes this run's.
SettingsRecord MergeRun(const SettingsRecord& stored, const SettingsRecord& start,
                        const SettingsRecord& now);

}  // namespace zelkomi::settings
