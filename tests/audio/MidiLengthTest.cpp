/*
 * Builds small MIDI files in memory, byte by byte, and checks the playing time that
 * MidiPlayingTime works out for them. Header and Chunk make the two kinds of block, Join strings
 * them together, and each case pairs the finished file with an exact length in microseconds or
 * with nullopt for a file that must be refused. Where a case needs a block that contradicts
 * itself, its bytes are written out by hand instead, since the helpers fill in the lengths
 * correctly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/music/MidiLength.h"

namespace zelkomi::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::microseconds;

// The 14 bytes of a MIDI header, with numbers stored high byte first: a division of 480 is 0x01E0
// and becomes 01 E0. The track count is written as given and not checked against the chunks that
// follow, so a case can promise a track and leave it out.
Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          static_cast<std::uint8_t>(format >> 8),
          static_cast<std::uint8_t>(format),
          static_cast<std::uint8_t>(tracks >> 8),
          static_cast<std::uint8_t>(tracks),
          static_cast<std::uint8_t>(division >> 8),
          static_cast<std::uint8_t>(division)};
}

// The tag must have at least four characters, as exactly four are copied. The length comes from
// the body, so it is right by construction.
Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes chunk(tag, tag + 4);
  const auto size = static_cast<std::uint32_t>(body.size());
  // High byte first: a body of 300 bytes gets the length 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) {
    chunk.push_back(static_cast<std::uint8_t>(size >> shift));
  }
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// An end-of-track event with a delta of zero, so it closes a track without adding time. Cases that
// need time before the end write their own delta.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique within its table.
struct LengthCase {
  const char* name;
  Bytes file;
  std::optional<microseconds> expected;
};

class MidiLengthTest : public ::testing::TestWithParam<LengthCase> {};

// The comparison is exact, with no tolerance, so the cases use tempos and tick counts that come
// out in whole microseconds.
TEST_P(MidiLengthTest, FollowsTheTempoMapToTheLastEvent) {
  EXPECT_EQ(MidiPlayingTime(GetParam().file), GetParam().expected);
}

// Deltas carry seven bits a byte, the top bit meaning that more follow: 0x83 0x60 is 3 * 128 + 96
// = 480 ticks, one quarter at this division, and 0x81 0x70 is 240. A tempo event gives
// microseconds a quarter in three bytes, so TempoChange adds 500000 for its first quarter and
// 0x03D090 = 250000 for its second. In RunningStatus two deltas of 240 ticks make one quarter,
// 500000 at the default tempo. In SmpteTime the high byte of the division, 0xE7, is -25 as a
// signed number, the frame rate, and the low byte 0x28 is 40 ticks a frame.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, MidiLengthTest,
    ::testing::Values(
        // A note of two quarters (960 = 0x87 0x40) at the default 120 beats a minute.
        LengthCase{
            "DefaultTempo",
            Join({Header(0, 1, 480),
                  Chunk("MTrk", Join({{0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0}, kEnd}))}),
            microseconds(1'000'000)},
        // Half a second at 500000 us a quarter, then a quarter at twice the speed.
        LengthCase{"TempoChange",
                   Join({Header(0, 1, 480),
                         Chunk("MTrk", Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                                             {0x00, 0x90, 60, 100},
                                             {0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90},
                                             {0x83, 0x60, 0x80, 60, 0},
                                             kEnd}))}),
                   microseconds(750'000)},
        // The second note-on leans on the running status of the first.
        LengthCase{
            "RunningStatus",
            Join({Header(0, 1, 480), Chunk("MTrk", {0x00, 0x90, 60, 100, 0x81, 0x70, 64, 100,  //
                                                    0x81, 0x70, 60, 0, 0x00, 64, 0,            //
                                                    0x00, 0xFF, 0x2F, 0x00})}),
            microseconds(500'000)},
        // Tempo in the first track, notes in the second: 1.2 s at 100 beats a minute.
        LengthCase{
            "TempoFromAnotherTrack",
            Join({Header(1, 2, 480),
                  Chunk("MTrk", Join({{0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}, kEnd})),
                  Chunk("MTrk", Join({{0x00, 0x91, 60, 100, 0x87, 0x40, 0x81, 60, 0}, kEnd}))}),
            microseconds(1'200'000)},
        // A rest after the last note, up to the end mark, belongs to the piece.
        LengthCase{"RestBeforeTheEndMark",
                   Join({Header(0, 1, 480),
                         Chunk("MTrk", {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,  //
                                        0x83, 0x60, 0xFF, 0x2F, 0x00})}),
                   microseconds(1'000'000)},
        // 25 frames of 40 ticks a second: 2500 ticks (0x93 0x44) are 2.5 s, whatever the tempo.
        LengthCase{
            "SmpteTime",
            Join({Header(0, 1, 0xE728), Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00,  //
                                                       0x00, 0x90, 60,   100,  0x93, 0x44, 0x80,
                                                       60,   0,    0x00, 0xFF, 0x2F, 0x00})}),
            microseconds(2'500'000)},
        // A system-exclusive message, a text event and a chunk of unknown kind are passed over.
        LengthCase{"ForeignEventsAndChunks",
                   Join({Header(0, 1, 480), Chunk("XTRA", {1, 2, 3}),
                         Chunk("MTrk", {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,      //
                                        0x00, 0xFF, 0x01, 0x02, 'h',  'i',       //
                                        0x00, 0xC0, 5,    0x00, 0xE0, 0,    64,  //
                                        0x83, 0x60, 0xFF, 0x2F, 0x00})}),
                   microseconds(500'000)},
        LengthCase{"TrackWithoutEndMark",
                   Join({Header(0, 1, 480),
                         Chunk("MTrk", {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0})}),
                   microseconds(500'000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Most cases spoil one thing in an otherwise plausible file, so a refusal points at one check.
// WaveFile has a usable header but for its tag. SmpteWithoutTicks would divide by zero ticks a
// frame, and its delta of 480 makes that count. In UnknownFrameRate 0xF0 is -16, not a rate MIDI
// knows. TrackLongerThanFile claims 256 bytes where four follow, and MetaLongerThanTrack claims
// nine where one does. CutOffDelta ends on 0x83, whose top bit promises another byte. DaysLong
// comes to 268435455 quarters of half a second, more than four years.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MidiLengthTest,
    ::testing::Values(
        LengthCase{"Empty", {}, std::nullopt},
        LengthCase{"ShortHeader", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, std::nullopt},
        LengthCase{
            "WaveFile",
            Join({{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, Chunk("MTrk", kEnd)}),
            std::nullopt},
        LengthCase{"FormatTwo", Join({Header(2, 1, 480), Chunk("MTrk", kEnd)}), std::nullopt},
        LengthCase{"ZeroDivision", Join({Header(0, 1, 0), Chunk("MTrk", kEnd)}), std::nullopt},
        LengthCase{"SmpteWithoutTicks",
                   Join({Header(0, 1, 0xE700), Chunk("MTrk", {0x83, 0x60, 0xFF, 0x2F, 0x00})}),
                   std::nullopt},
        LengthCase{"UnknownFrameRate",
                   Join({Header(0, 1, 0xF028), Chunk("MTrk", {0x83, 0x60, 0xFF, 0x2F, 0x00})}),
                   std::nullopt},
        // Deltas of 2^28 - 1 ticks at one tick a quarter: years, not music.
        LengthCase{
            "DaysLong",
            Join({Header(0, 1, 1), Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00})}),
            std::nullopt},
        LengthCase{"NoTrack", Header(0, 1, 480), std::nullopt},
        LengthCase{"TrackLongerThanFile",
                   Join({Header(0, 1, 480), {'M', 'T', 'r', 'k', 0, 0, 1, 0}, kEnd}), std::nullopt},
        LengthCase{"DataWithoutStatus",
                   Join({Header(0, 1, 480), Chunk("MTrk", Join({{0x00, 60, 100}, kEnd}))}),
                   std::nullopt},
        LengthCase{"CutOffNote", Join({Header(0, 1, 480), Chunk("MTrk", {0x00, 0x90, 60})}),
                   std::nullopt},
        LengthCase{"CutOffDelta",
                   Join({Header(0, 1, 480), Chunk("MTrk", {0x00, 0x90, 60, 100, 0x83})}),
                   std::nullopt},
        LengthCase{"RealTimeByte",
                   Join({Header(0, 1, 480), Chunk("MTrk", Join({{0x00, 0xF8}, kEnd}))}),
                   std::nullopt},
        LengthCase{"MetaLongerThanTrack",
                   Join({Header(0, 1, 480), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x09, 'x'})}),
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::platform
