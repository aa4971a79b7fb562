#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelkomi::settings {

// The eight movement keys, in the order the settings file keeps them: White's up, left,
// right, down, then Black's, the same order within each player as the pictures' facings.
inline constexpr std::size_t kKeysPerPlayer = 4;
inline constexpr std::size_t kKeyCount = 2 * kKeysPerPlayer;

using KeyTable = std::array<std::int16_t, kKeyCount>;

// Everything that outlives a run: three game settings, the win counts and the key table.
// Thirteen 16-bit fields; the file holds them little-endian in this order, 26 bytes.
struct SettingsRecord {
  std::int16_t stock = 0;
  std::int16_t timeLimit = 0;
  std::int16_t blastInterval = 0;
  std::int16_t whiteWins = 0;
  std::int16_t blackWins = 0;
  KeyTable keys{};

  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

inline constexpr std::size_t kRecordBytes = 26;

inline constexpr std::int16_t kDefaultStock = 5;
inline constexpr std::int16_t kDefaultTimeLimit = 600;
inline constexpr std::int16_t kDefaultBlastInterval = 5;
inline constexpr KeyTable kDefaultKeys{38, 37, 39, 40, 104, 100, 102, 98};

inline constexpr SettingsRecord kDefaultSettings{
    kDefaultStock, kDefaultTimeLimit, kDefaultBlastInterval, 0, 0, kDefaultKeys};

// Puts the defaults into every field, the win counts and the key table included.
void ResetSettings(SettingsRecord& record);

// A damaged file may hold a stock, time limit or interval below 1; the game then plays with
// the default instead, while the stored value stays as it is.
std::int16_t EffectiveStock(const SettingsRecord& record);
std::int16_t EffectiveTimeLimit(const SettingsRecord& record);
std::int16_t EffectiveBlastInterval(const SettingsRecord& record);

// One more win; a count at the 16-bit limit stays there instead of wrapping to a negative one.
void AddWin(std::int16_t& winCount);

}  // namespace zelkomi::settings
