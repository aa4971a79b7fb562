/*
 * Turns calls that describe a piece into the bytes of a one-track MIDI file. Each public call
 * encodes its message and stores it through Add with its absolute tick, so calls may come in any
 * order of time. FileBytes sorts a copy, replaces absolute ticks by the distance from the event
 * before, and puts the headers in front.
 */
#include "assets/audio/MidiWriter.h"

#include <algorithm>

namespace zelkomi::media {
namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
// 0x83 0x60. Four groups hold 28 bits, so the value must stay below 2^28.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[4] = {};
  int count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7Fu);
    value >>= 7;
  } while (value != 0 && count < 4);
  while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80u));
  out.push_back(groups[0]);
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
  for (int shift = (byteCount - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void AppendText(std::vector<std::uint8_t>& out, const char* text) {
  for (; *text != '\0'; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

}  // namespace

void MidiWriter::Add(std::uint32_t tick, Order order, std::vector<std::uint8_t> bytes) {
  events_.push_back({tick, order, std::move(bytes)});
}

// The tempo takes three bytes, so it must fit 24 bits: 400000 is stored as 06 1A 80.
void MidiWriter::Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter) {
  Add(tick, Order::Other,
      {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
       static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
       static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

void MidiWriter::TimeSignature(std::uint32_t tick, std::uint8_t beats, std::uint8_t beatNoteLog2) {
  Add(tick, Order::Other, {0xFF, 0x58, 0x04, beats, beatNoteLog2, 24, 8});
}

void MidiWriter::TrackName(std::uint32_t tick, const std::string& name) {
  std::vector<std::uint8_t> bytes = {0xFF, 0x03};
  AppendVariableLength(bytes, static_cast<std::uint32_t>(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  Add(tick, Order::Other, std::move(bytes));
}

void MidiWriter::Program(std::uint32_t tick, std::uint8_t channel, std::uint8_t program) {
  Add(tick, Order::Other, {static_cast<std::uint8_t>(0xC0 | channel), program});
}

void MidiWriter::Controller(std::uint32_t tick, std::uint8_t channel, std::uint8_t number,
                            std::uint8_t value) {
  Add(tick, Order::Other, {static_cast<std::uint8_t>(0xB0 | channel), number, value});
}

// The channel is or-ed into the status byte and has to be 0 to 15.
void MidiWriter::Note(std::uint32_t tick, std::uint32_t length, std::uint8_t channel,
                      std::uint8_t key, std::uint8_t velocity) {
  Add(tick, Order::Other, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
  Add(tick + length, Order::NoteOff, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
}

void MidiWriter::EndOfTrack(std::uint32_t tick) {
  Add(tick, Order::EndOfTrack, {0xFF, 0x2F, 0x00});
}

std::vector<std::uint8_t> MidiWriter::FileBytes() const {
  std::vector<Event> sorted = events_;
  // Stability matters: events with equal tick and order keep the order of the calls, so a program
  // set before a note at the same tick still precedes it.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> track;
  std::uint32_t previousTick = 0;
  for (const Event& event : sorted) {
    // Sorted ticks never fall, so this unsigned difference cannot wrap.
    AppendVariableLength(track, event.tick - previousTick);
    track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    previousTick = event.tick;
  }

  std::vector<std::uint8_t> file;
  AppendText(file, "MThd");
  AppendBigEndian(file, 6, 4);
  AppendBigEndian(file, 0, 2);  // format 0
  AppendBigEndian(file, 1, 2);  // one track
  AppendBigEndian(file, ticksPerQuarter_, 2);
  AppendText(file, "MTrk");
  AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace zelkomi::media
