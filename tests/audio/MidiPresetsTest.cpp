#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "assets/audio/MidiWriter.h"
#include "platform/music/MidiPresets.h"

// What the synthesiser must load of its soundfont for a tune.
namespace zelkomi::platform {
namespace {

using media::MidiWriter;
using sound::Preset;
using sound::PresetUse;
using sound::Strikes;

Strikes Struck(std::initializer_list<int> keys, std::initializer_list<int> velocities) {
  Strikes strikes;
  for (const int key : keys) strikes.keys.set(static_cast<std::size_t>(key));
  for (const int velocity : velocities) strikes.velocities.set(static_cast<std::size_t>(velocity));
  return strikes;
}

struct PresetCase {
  const char* name;
  std::function<void(MidiWriter&)> write;
  std::vector<PresetUse> expected;
};

class MidiPresetsTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(MidiPresetsTest, NamesThePresetsTheTuneSelectsWithTheirNotes) {
  MidiWriter midi(480);
  GetParam().write(midi);
  midi.EndOfTrack(1920);
  EXPECT_EQ(MidiPresets(midi.FileBytes()), GetParam().expected);
}

// Every channel starts on the piano, the drum channel on the standard kit.
const std::vector<PresetUse> kStart = {{{0, 0}, {}}, {{128, 0}, {}}};

INSTANTIATE_TEST_SUITE_P(
    Tunes, MidiPresetsTest,
    ::testing::Values(
        PresetCase{"NotesOnly",
                   [](MidiWriter& m) {
                     m.Note(0, 480, 0, 60, 100);
                     m.Note(0, 480, 9, 38, 90);
                   },
                   {{{0, 0}, Struck({60}, {100})}, {{128, 0}, Struck({38}, {90})}}},
        PresetCase{"Programs",
                   [](MidiWriter& m) {
                     m.Program(0, 0, 80);
                     m.Program(0, 1, 38);
                     m.Program(960, 0, 4);  // a change in the middle counts too
                   },
                   {{{0, 0}, {}}, {{0, 4}, {}}, {{0, 38}, {}}, {{0, 80}, {}}, {{128, 0}, {}}}},
        PresetCase{"NotesStrikeThePresetOfTheirMoment",
                   [](MidiWriter& m) {
                     m.Note(0, 240, 0, 60, 100);  // still the piano
                     m.Program(480, 0, 80);
                     m.Note(480, 240, 0, 72, 64);
                     m.Note(960, 240, 0, 74, 64);
                     m.Program(1440, 0, 4);  // nothing played on it
                   },
                   {{{0, 0}, Struck({60}, {100})},
                    {{0, 4}, {}},
                    {{0, 80}, Struck({72, 74}, {64})},
                    {{128, 0}, {}}}},
        PresetCase{"DrumKit",
                   [](MidiWriter& m) { m.Program(0, 9, 25); },
                   {{{0, 0}, {}}, {{128, 0}, {}}, {{128, 25}, {}}}},
        PresetCase{"BankSelect",
                   [](MidiWriter& m) {
                     m.Controller(0, 2, 0, 1);
                     m.Program(0, 2, 19);
                     m.Program(0, 3, 19);       // another channel keeps bank 0
                     m.Controller(0, 9, 0, 5);  // the drum channel stays with the kits
                     m.Program(0, 9, 8);
                     m.Note(0, 480, 2, 48, 80);
                   },
                   {{{0, 0}, {}},
                    {{0, 19}, {}},
                    {{1, 19}, Struck({48}, {80})},
                    {{128, 0}, {}},
                    {{128, 8}, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiPresetsTest, BytesThatAreNoTuneNeedOnlyTheStartingPresets) {
  EXPECT_EQ(MidiPresets(std::vector<std::uint8_t>(100, 0x5A)), kStart);
  EXPECT_EQ(MidiPresets({}), kStart);
}

// A format 1 file of two pieces' tracks, in this order.
std::vector<std::uint8_t> TwoTracks(const MidiWriter& first, const MidiWriter& second) {
  constexpr std::size_t kHeader = 14;  // a format 0 file's header, before its one track
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  for (const MidiWriter* piece : {&first, &second}) {
    const std::vector<std::uint8_t> bytes = piece->FileBytes();
    file.insert(file.end(), bytes.begin() + kHeader, bytes.end());
  }
  return file;
}

// The player takes each track's events up to a moment, one track after the other, so a note in
// an earlier track may sound before a program change in a later one meant to come first: a
// note strikes every preset its channel ever has.
TEST(MidiPresetsTest, WithChannelsInTwoTracksANoteStrikesEveryPresetOfItsChannel) {
  MidiWriter notes(480);
  notes.Note(480, 240, 0, 60, 100);
  notes.Note(480, 240, 1, 40, 90);
  notes.EndOfTrack(1920);
  MidiWriter programs(480);
  programs.Program(479, 0, 80);
  programs.EndOfTrack(1920);
  EXPECT_EQ(
      MidiPresets(TwoTracks(notes, programs)),
      (std::vector<PresetUse>{
          {{0, 0}, Struck({40, 60}, {90, 100})}, {{0, 80}, Struck({60}, {100})}, {{128, 0}, {}}}));
}

}  // namespace
}  // namespace zelkomi::platform
