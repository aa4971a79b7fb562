/*
 * Resets a record, reads its game settings with a default in place of unusable values, and counts
 * wins.
 */
#include "settings/SettingsRecord.h"

#include <limits>

namespace zelkomi::settings {

void ResetSettings(SettingsRecord& record) { record = kDefaultSettings; }

namespace {
// Zero and negatives give the fallback: a stock of 0 becomes 5, a stock of 1 stays 1.
std::int16_t AtLeastOne(std::int16_t value, std::int16_t fallback) {
  return value >= 1 ? value : fallback;
}
}  // namespace

std::int16_t EffectiveStock(const SettingsRecord& record) {
  return AtLeastOne(record.stock, kDefaultStock);
}

std::int16_t EffectiveTimeLimit(const SettingsRecord& record) {
  return AtLeastOne(record.timeLimit, kDefaultTimeLimit);
}

std::int16_t EffectiveBlastInterval(const SettingsRecord& record) {
  return AtLeastOne(record.blastInterval, kDefaultBlastInterval);
}

void AddWin(std::int16_t& winCount) {
  // Tested before the increment, since 32767 has no successor in 16 bits.
  if (winCount < std::numeric_limits<std::int16_t>::max()) ++winCount;
}

}  // namespace zelkomi::settings
