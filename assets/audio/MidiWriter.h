#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelkomi::media {

// Collects the events of one General MIDI piece and writes it as a Standard MIDI File
// (format 0: every channel in one track). Times are in ticks.
class MidiWriter {
 public:
  explicit MidiWriter(std::uint16_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

  void Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
  void TimeSignature(std::uint32_t tick, std::uint8_t beats, std::uint8_t beatNoteLog2);
  void TrackName(std::uint32_t tick, const std::string& name);
  void Program(std::uint32_t tick, std::uint8_t channel, std::uint8_t program);
  void Controller(std::uint32_t tick, std::uint8_t channel, std::uint8_t number,
                  std::uint8_t value);
  void Note(std::uint32_t tick, std::uint32_t length, std::uint8_t channel, std::uint8_t key,
            std::uint8_t velocity);
  // The piece's last moment; a loop joins its end to its start here.
  void EndOfTrack(std::uint32_t tick);

  std::vector<std::uint8_t> FileBytes() const;

 private:
  // At equal ticks a note ends before the next one starts, and the end mark comes last.
  enum class Order { NoteOff, Other, EndOfTrack };
  struct Event {
    std::uint32_t tick;
    Order order;
    std::vector<std::uint8_t> bytes;
  };

  void Add(std::uint32_t tick, Order order, std::vector<std::uint8_t> bytes);

  std::uint16_t ticksPerQuarter_;
  std::vector<Event> events_;
};

}  // namespace zelkomi::media
