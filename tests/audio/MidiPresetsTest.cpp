#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "assets/audio/MidiWriter.h"
#include "platform/music/MidiPresets.h"

// What the synthesiser must load of its soundfont for a tune.
namespace zelkomi::platform {
namespace {

using media::MidiWriter;
using sound::Preset;

struct PresetCase {
  const char* name;
  std::function<void(MidiWriter&)> write;
  std::vector<Preset> expected;
};

class MidiPresetsTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(MidiPresetsTest, NamesThePresetsTheTuneSelects) {
  MidiWriter midi(480);
  GetParam().write(midi);
  midi.EndOfTrack(1920);
  EXPECT_EQ(MidiPresets(midi.FileBytes()), GetParam().expected);
}

// Every channel starts on the piano, the drum channel on the standard kit.
const std::vector<Preset> kStart = {{0, 0}, {128, 0}};

INSTANTIATE_TEST_SUITE_P(
    Tunes, MidiPresetsTest,
    ::testing::Values(
        PresetCase{"NotesOnly", [](MidiWriter& m) { m.Note(0, 480, 0, 60, 100); }, kStart},
        PresetCase{"Programs",
                   [](MidiWriter& m) {
                     m.Program(0, 0, 80);
                     m.Program(0, 1, 38);
                     m.Program(960, 0, 4);  // a change in the middle counts too
                   },
                   {{0, 0}, {0, 4}, {0, 38}, {0, 80}, {128, 0}}},
        PresetCase{
            "DrumKit", [](MidiWriter& m) { m.Program(0, 9, 25); }, {{0, 0}, {128, 0}, {128, 25}}},
        PresetCase{"BankSelect",
                   [](MidiWriter& m) {
                     m.Controller(0, 2, 0, 1);
                     m.Program(0, 2, 19);
                     m.Program(0, 3, 19);       // another channel keeps bank 0
                     m.Controller(0, 9, 0, 5);  // the drum channel stays with the kits
                     m.Program(0, 9, 8);
                   },
                   {{0, 0}, {0, 19}, {1, 19}, {128, 0}, {128, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiPresetsTest, BytesThatAreNoTuneNeedOnlyTheStartingPresets) {
  EXPECT_EQ(MidiPresets(std::vector<std::uint8_t>(100, 0x5A)), kStart);
  EXPECT_EQ(MidiPresets({}), kStart);
}

}  // namespace
}  // namespace zelkomi::platform
