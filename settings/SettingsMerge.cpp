/*
 * Three-way merge of a run's start and end records with the record stored by then. MergeRun copies
 * the stored record, then settles settings and keys through TakeChange and win counts through
 * AddGain.
 */
#include "settings/SettingsMerge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace zelkomi::settings {

namespace {

// A field missing from both lists and the key table keeps its stored value, so this run's change
// to it would be lost.
constexpr std::array<std::int16_t SettingsRecord::*, 3> kGameSettings{
    &SettingsRecord::stock, &SettingsRecord::timeLimit, &SettingsRecord::blastInterval};
constexpr std::array<std::int16_t SettingsRecord::*, 2> kWinCounts{&SettingsRecord::whiteWins,
                                                                   &SettingsRecord::blackWins};

// With stored 7, start 5 and now 5 the result is 7; with now 6 it is 6.
std::int16_t TakeChange(std::int16_t stored, std::int16_t start, std::int16_t now) {
  return now != start ? now : stored;
}

std::int16_t AddGain(std::int16_t stored, std::int16_t start, std::int16_t now) {
  if (now < start) return now;
  // Summed in int, so the total can pass 32767 before the clamp: stored 32760, start 10, now 20
  // makes 32770, kept as 32767.
  const int sum = int{stored} + (int{now} - int{start});
  return static_cast<std::int16_t>(std::min(sum, int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

SettingsRecord MergeRun(const SettingsRecord& stored, const SettingsRecord& start,
                        const SettingsRecord& now) {
  SettingsRecord merged = stored;
  for (const auto field : kGameSettings)
    merged.*field = TakeChange(stored.*field, start.*field, now.*field);
  for (std::size_t key = 0; key < kKeyCount; ++key)
    merged.keys[key] = TakeChange(stored.keys[key], start.keys[key], now.keys[key]);
  for (const auto field : kWinCounts)
    merged.*field = AddGain(stored.*field, start.*field, now.*field);
  return merged;
}

}  // namespace zelkomi::settings
