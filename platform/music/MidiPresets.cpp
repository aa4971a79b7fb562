/*
 * Collects preset use in one walk over the file's events, keeping two records: strikes by the
 * preset in force, and strikes by channel with the presets that channel has had. The second is
 * merged into the first after the walk, because only then is it known whether more than one track
 * had channel messages.
 */
#include "platform/music/MidiPresets.h"

#include <array>
#include <map>
#include <set>

#include "platform/music/MidiEvents.h"

namespace zelkomi::platform {
namespace {

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;
constexpr std::uint16_t kDrumBank = 128;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kBankSelect = 0;
constexpr std::uint8_t kLargestDataByte = 0x7F;
// Where every channel starts, the drum channel on the kit.
constexpr sound::Preset kPiano{0, 0};
constexpr sound::Preset kStandardKit{kDrumBank, 0};

// Keys and velocities are marked apart, so their pairing is lost: key 60 at 100 and key 64 at 50
// leave two keys and two velocities. Callers pass values up to 127.
void Strike(sound::Strikes& strikes, std::uint8_t key, std::uint8_t velocity) {
  strikes.keys.set(key);
  strikes.velocities.set(velocity);
}

struct Channel {
  sound::Preset preset;
  std::uint16_t bank = 0;
  std::set<sound::Preset> presets;  // every one it has had
  sound::Strikes strikes;           // of all its notes
};

}  // namespace

std::vector<sound::PresetUse> MidiPresets(std::span<const std::uint8_t> file) {
  std::array<Channel, kChannels> channels;
  for (int channel = 0; channel < kChannels; ++channel) {
    Channel& c = channels[static_cast<std::size_t>(channel)];
    c.preset = channel == kDrumChannel ? kStandardKit : kPiano;
    c.presets.insert(c.preset);
  }
  const std::map<sound::Preset, sound::Strikes> starting = {{kPiano, {}}, {kStandardKit, {}}};
  auto uses = starting;
  std::set<int> tracks;  // those with channel messages
  const bool read =
      ReadMidiEvents(file, [&](const MidiEvent& event) {
        if (event.kind != MidiEvent::Kind::Channel || event.data.empty()) return;
        tracks.insert(event.track);
        // A status of 0x99 splits into channel 9 and kind 0x90, a note-on.
        const int channel = event.status & 0x0F;
        Channel& c = channels[static_cast<std::size_t>(channel)];
        const std::uint8_t kind = event.status & 0xF0;
        if (kind == kControlChange && event.data.size() == 2 && event.data[0] == kBankSelect) {
          // Takes effect at the channel's next program change: bank 8 and then program 5 give
          // preset {8, 5}, while notes in between still strike the old preset.
          c.bank = event.data[1];
        } else if (kind == kProgramChange) {
          c.preset = {channel == kDrumChannel ? kDrumBank : c.bank, event.data[0]};
          c.presets.insert(c.preset);
          // Lists the preset even if no note follows, and keeps the strikes it already has when it
          // is chosen again.
          uses.try_emplace(c.preset);
        } else if (kind == kNoteOn && event.data.size() == 2 && event.data[1] > 0 &&
                   event.data[0] <= kLargestDataByte && event.data[1] <= kLargestDataByte) {
          // Velocity 0 is left out because it means note-off, and larger data bytes because the
          // reader passes them through unchecked.
          Strike(uses[c.preset], event.data[0], event.data[1]);
          Strike(c.strikes, event.data[0], event.data[1]);
        }
      }).has_value();
  if (!read) {
    // The walk may have recorded events before it met the malformed part, so those are dropped.
    uses = starting;
  } else if (tracks.size() > 1) {
    for (const Channel& c : channels) {
      // If a channel had presets {0, 0} and {0, 5} and played key 60 once, both get key 60, added
      // to what other channels struck on them.
      for (const sound::Preset& preset : c.presets) uses[preset] |= c.strikes;
    }
  }
  std::vector<sound::PresetUse> result;
  for (const auto& [preset, strikes] : uses) result.push_back({preset, strikes});
  return result;
}

}  // namespace zelkomi::platform
