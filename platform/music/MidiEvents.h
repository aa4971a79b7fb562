#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace zelkomi::platform {

// An event of a track of a Standard MIDI File, as the reader meets it.
struct MidiEvent {
  enum class Kind { Channel, Meta, SystemExclusive };
  Kind kind = Kind::Channel;
  std::uint64_t tick = 0;  // from the start of its track
  int track = 0;           // its track's place among the file's tracks, from 0
  // A channel message's status byte (a running status made explicit), or a meta event's type.
  std::uint8_t status = 0;
  // A channel message's data bytes, a meta event's data; empty for system exclusive ones.
  std::span<const std::uint8_t> data;
};

// Hands every event of every track of a Standard MIDI File (format 0 or 1) to `visit`, in the
// file's order; a track ends with its end-of-track mark, or with its last event. Gives the
// file's division (ticks a quarter note, or its SMPTE time base when the top bit is set), or
// nothing when the bytes are not a well-formed file of that kind; `visit` may have seen some
// of its events by then.
std::optional<std::uint16_t> ReadMidiEvents(std::span<const std::uint8_t> file,
                                            const std::function<void(const MidiEvent&)>& visit);

}  // namespace zelkomi::platform
