#include "platform/music/MidiPresets.h"

#include <array>
#include <set>

#include "platform/music/MidiEvents.h"

namespace zelkomi::platform {
namespace {

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;
constexpr std::uint16_t kDrumBank = 128;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kBankSelect = 0;

}  // namespace

std::vector<sound::Preset> MidiPresets(std::span<const std::uint8_t> file) {
  std::set<sound::Preset> presets = {{0, 0}, {kDrumBank, 0}};
  std::array<std::uint16_t, kChannels> banks{};
  ReadMidiEvents(file, [&](const MidiEvent& event) {
    if (event.kind != MidiEvent::Kind::Channel || event.data.empty()) return;
    const int channel = event.status & 0x0F;
    const std::uint8_t kind = event.status & 0xF0;
    if (kind == kControlChange && event.data.size() == 2 && event.data[0] == kBankSelect) {
      banks[static_cast<std::size_t>(channel)] = event.data[1];
    } else if (kind == kProgramChange) {
      const std::uint16_t bank =
          channel == kDrumChannel ? kDrumBank : banks[static_cast<std::size_t>(channel)];
      presets.insert({bank, event.data[0]});
    }
  });
  return {presets.begin(), presets.end()};
}

}  // namespace zelkomi::platform
