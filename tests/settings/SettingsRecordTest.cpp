/*
 * Checks the rules of the settings record in memory, comparing results with literal numbers and
 * touching no file. Each test builds its own record or count, so they share no state and can run
 * in any order. Together they cover the starting zeros, the reset to defaults, the fallbacks
 * applied on reading and the ceiling on wins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "settings/SettingsRecord.h"
#include "settings/TimeLimit.h"

namespace zelkomi::settings {
namespace {

// The program's record is all zero until the settings are loaded into it, however it is made.
TEST(SettingsRecord, IsAllZeroUntilLoaded) {
  const SettingsRecord allZero{0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  const SettingsRecord valueInitialised{};
  EXPECT_EQ(valueInitialised, allZero);
  // Left uninitialised, the fields keep their own initialisers rather than what the memory held.
  alignas(SettingsRecord) unsigned char storage[sizeof(SettingsRecord)];
  std::memset(storage, 0xA5, sizeof storage);
  // No braces or parentheses follow the type: either would zero the storage first and hide a field
  // without an initialiser.
  const SettingsRecord* defaultInitialised = new (storage) SettingsRecord;
  EXPECT_EQ(*defaultInitialised, allZero);
}

TEST(MinimumTimeLimit, LeavesRoomForTwoBlastsForEveryLife) {
  // Twice the product of both arguments: 5 * 5 * 2 = 50, and below 10 * 30 * 2 = 600.
  EXPECT_EQ(MinimumTimeLimit(5, 5), 50);  // the defaults
  EXPECT_EQ(MinimumTimeLimit(1, 1), 2);
  EXPECT_EQ(MinimumTimeLimit(10, 30), 600);
}

TEST(ResetSettings, RestoresEveryFieldIncludingWinsAndKeys) {
  // Every value here differs from its default, so a field the reset skipped would show.
  SettingsRecord record{30, 1000, 10, 12, 34, {1, 2, 3, 4, 5, 6, 7, 8}};
  ResetSettings(record);
  const SettingsRecord expected{5, 600, 5, 0, 0, {38, 37, 39, 40, 104, 100, 102, 98}};
  EXPECT_EQ(record, expected);
}

TEST(EffectiveSettings, AValueBelowOneFallsBackToItsDefault) {
  struct Case {
    std::int16_t stored;
    std::int16_t stock;
    std::int16_t timeLimit;
    std::int16_t interval;
  };
  const std::vector<Case> cases{
      {-32768, 5, 600, 5}, {-1, 5, 600, 5}, {0, 5, 600, 5}, {1, 1, 1, 1}, {99, 99, 99, 99}};
  for (const Case& c : cases) {
    SettingsRecord record{};
    record.stock = record.timeLimit = record.blastInterval = c.stored;
    EXPECT_EQ(EffectiveStock(record), c.stock) << c.stored;
    EXPECT_EQ(EffectiveTimeLimit(record), c.timeLimit) << c.stored;
    EXPECT_EQ(EffectiveBlastInterval(record), c.interval) << c.stored;
    EXPECT_EQ(record.stock, c.stored) << "the stored value stays";
  }
}

TEST(AddWin, CountsUpAndStopsAtTheLargest16BitValue) {
  // A negative count also goes up by one, and 32767 stays put instead of wrapping to -32768.
  const std::vector<std::pair<std::int16_t, std::int16_t>> cases{
      {0, 1}, {-1, 0}, {32766, 32767}, {32767, 32767}};
  for (auto [before, after] : cases) {
    std::int16_t count = before;
    AddWin(count);
    EXPECT_EQ(count, after) << before;
  }
}

}  // namespace
}  // namespace zelkomi::settings
