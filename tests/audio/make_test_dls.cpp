// Writes a soundfont in the other format a user may name, DLS level 1: one instrument, General
// MIDI's program 0 of bank 0 (the piano every channel starts with), across every key and
// velocity, playing one looped wave: four periods of a 441 Hz sine, 16-bit mono at 44.1 kHz,
// tuned to A4. Nothing of SoundFont 2 is in it, so the synthesiser has to load it whole.
//
// Usage: make_test_dls OUTPUT.dls

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <vector>

#include "assets/audio/FileBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kPeriodFrames = 100;  // 441 Hz
constexpr std::uint32_t kFrames = 4 * kPeriodFrames;
constexpr std::uint16_t kUnityNote = 69;  // A4, 440 Hz: near enough to the wave's pitch
constexpr double kAmplitude = 16000;

void Put16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

void PutId(Bytes& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A RIFF chunk: its id, its size, its body, padded to an even length.
Bytes Chunk(std::string_view id, const Bytes& body) {
  Bytes out;
  PutId(out, id);
  Put32(out, static_cast<std::uint32_t>(body.size()));
  Append(out, body);
  if (body.size() % 2 != 0) out.push_back(0);
  return out;
}

// A list chunk ("LIST", or "RIFF" for the file itself): its type, then its chunks.
Bytes List(std::string_view listId, std::string_view type, const std::vector<Bytes>& chunks) {
  Bytes body;
  PutId(body, type);
  for (const Bytes& chunk : chunks) Append(body, chunk);
  return Chunk(listId, body);
}

// The wave's tuning and its one loop, over the whole wave (wsmp): the same in the region and in
// the wave, as the region's takes the wave's place.
Bytes SampleInfo() {
  Bytes body;
  Put32(body, 20);  // the header's size, up to the loop count
  Put16(body, kUnityNote);
  Put16(body, 0);  // fine tune
  Put32(body, 0);  // attenuation
  Put32(body, 0);  // options
  Put32(body, 1);  // loops
  Put32(body, 16);  // the loop's size
  Put32(body, 0);   // forward loop
  Put32(body, 0);   // start
  Put32(body, kFrames);
  return Chunk("wsmp", body);
}

Bytes Instrument() {
  Bytes header;
  Put32(header, 1);  // regions
  Put32(header, 0);  // bank 0, melodic
  Put32(header, 0);  // program 0
  Bytes regionHeader;
  Put16(regionHeader, 0);    // keys from
  Put16(regionHeader, 127);  // to
  Put16(regionHeader, 0);    // velocities from
  Put16(regionHeader, 127);  // to
  Put16(regionHeader, 0);    // options
  Put16(regionHeader, 0);    // key group
  Bytes waveLink;
  Put16(waveLink, 0);  // options
  Put16(waveLink, 0);  // phase group
  Put32(waveLink, 1);  // channel: left, the only one
  Put32(waveLink, 0);  // the first cue of the pool table
  const Bytes region = List(
      "LIST", "rgn ", {Chunk("rgnh", regionHeader), SampleInfo(), Chunk("wlnk", waveLink)});
  return List("LIST", "ins ", {Chunk("insh", header), List("LIST", "lrgn", {region})});
}

Bytes Wave() {
  Bytes format;
  Put16(format, 1);  // PCM
  Put16(format, 1);  // mono
  Put32(format, kRate);
  Put32(format, kRate * 2);  // bytes a second
  Put16(format, 2);          // bytes a frame
  Put16(format, 16);         // bits a sample
  Bytes data;
  for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
    const double phase = 2 * std::numbers::pi * frame / kPeriodFrames;
    Put16(data, static_cast<std::uint16_t>(
                    static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(phase)))));
  }
  return List("LIST", "wave", {Chunk("fmt ", format), SampleInfo(), Chunk("data", data)});
}

Bytes Collection() {
  Bytes header;
  Put32(header, 1);  // instruments
  Bytes poolTable;
  Put32(poolTable, 8);  // the header's size
  Put32(poolTable, 1);  // cues
  Put32(poolTable, 0);  // the wave's offset in the pool, counted after the pool's type
  return List("RIFF", "DLS ",
              {Chunk("colh", header), List("LIST", "lins", {Instrument()}),
               Chunk("ptbl", poolTable), List("LIST", "wvpl", {Wave()})});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_test_dls OUTPUT.dls\n", stderr);
    return 2;
  }
  if (!zelkomi::media::WriteFileBytes(argv[1], Collection())) {
    std::fprintf(stderr, "make_test_dls: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
