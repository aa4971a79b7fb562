/*
 * Runs ParseMciCommand over tables of command strings and compares each result with the expected
 * request, or with nullopt where the command must be refused. One test body serves the tables, so
 * a new case is one more row in the table that fits it. The helpers Open and Opened build the two
 * sides of an open case from the same path and alias, which keeps the command text and its
 * expected reading in step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/music/MciParser.h"

namespace zelkomi::platform {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of MciRequest and keep this name and signature. Without it a failure would show a
// request as raw bytes.
void PrintTo(const MciRequest& request, std::ostream* out) {
  *out << "{verb " << static_cast<int>(request.verb) << ", alias [" << request.alias << "], path ["
       << request.path << "]}";
}

namespace {

// An empty expected value means that the parser must refuse the command as a whole; there is no
// half-understood result.
struct ParseCase {
  std::string command;
  std::optional<MciRequest> expected;
};

class MciParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MciParserTest, TakesTheCommandApart) {
  EXPECT_EQ(ParseMciCommand(GetParam().command), GetParam().expected)
      << "command: " << GetParam().command;
}

// Pastes both parts in as they are, with no escaping, so a quote in the path lands among the
// command's own quotes. That ambiguity is what the path cases rely on.
std::string Open(const std::string& path, const std::string& alias) {
  return "open \"" + path + "\" type sequencer alias \"" + alias + "\"";
}

// The request holds the alias before the path, the reverse of this function's parameters.
MciRequest Opened(const std::string& path, const std::string& alias) {
  return {MciVerb::Open, alias, path};
}

INSTANTIATE_TEST_SUITE_P(
    Understood, MciParserTest,
    ::testing::Values(
        ParseCase{Open("/games/fosk.mid", "midifile"), Opened("/games/fosk.mid", "midifile")},
        ParseCase{"play \"midifile\" from 0", MciRequest{MciVerb::Play, "midifile", ""}},
        ParseCase{"stop \"midifile\"", MciRequest{MciVerb::Stop, "midifile", ""}},
        ParseCase{"close \"midifile\"", MciRequest{MciVerb::Close, "midifile", ""}},
        ParseCase{"status \"midifile\" mode", MciRequest{MciVerb::Status, "midifile", ""}},
        ParseCase{"play \"two words\" from 0", MciRequest{MciVerb::Play, "two words", ""}}));

// Whatever the folder's name holds, the whole of it is the path and the alias stays the last.
INSTANTIATE_TEST_SUITE_P(
    PathsFromOutside, MciParserTest,
    ::testing::Values(ParseCase{Open("/games/a\"b/fosk.mid", "midifile"),
                                Opened("/games/a\"b/fosk.mid", "midifile")},
                      ParseCase{Open("/games/x alias \"x/fosk.mid", "midifile"),
                                Opened("/games/x alias \"x/fosk.mid", "midifile")},
                      ParseCase{
                          Open("/games/x\" type sequencer alias \"other/fosk.mid", "midifile"),
                          Opened("/games/x\" type sequencer alias \"other/fosk.mid", "midifile")},
                      ParseCase{Open("/games/x\" type sequencer alias \"", "midifile"),
                                Opened("/games/x\" type sequencer alias \"", "midifile")},
                      ParseCase{Open("/home/山田 太郎/ゲーム/fosk.mid", "midifile"),
                                Opened("/home/山田 太郎/ゲーム/fosk.mid", "midifile")},
                      ParseCase{Open("\"", "midifile"), Opened("\"", "midifile")}));

// Near misses of the understood forms: wrong case, a leading or trailing space, a missing closing
// quote, an empty name. A quote is kept inside a path but refused inside an alias. The strings
// with a NUL pass their length, 18 for the 15 characters of the path, the NUL and "/x", because a
// plain literal would end at the NUL and the case would test something else.
INSTANTIATE_TEST_SUITE_P(
    Refused, MciParserTest,
    ::testing::Values(
        ParseCase{"", std::nullopt}, ParseCase{"open", std::nullopt},
        ParseCase{"open \"", std::nullopt}, ParseCase{"stop \"", std::nullopt},
        ParseCase{"stop \"\"", std::nullopt}, ParseCase{"stop \"midifile", std::nullopt},
        ParseCase{"stop \"a\"b\"", std::nullopt}, ParseCase{"stop midifile", std::nullopt},
        ParseCase{" stop \"midifile\"", std::nullopt}, ParseCase{"STOP \"midifile\"", std::nullopt},
        ParseCase{"pause \"midifile\"", std::nullopt}, ParseCase{"play \"midifile\"", std::nullopt},
        ParseCase{"play \"midifile\" from 10", std::nullopt},
        ParseCase{"play \"\" from 0", std::nullopt},
        ParseCase{"status \"midifile\" position", std::nullopt},
        ParseCase{"status \"midifile\" mode ", std::nullopt},
        ParseCase{Open("", "midifile"), std::nullopt},
        ParseCase{Open("/games/fosk.mid", ""), std::nullopt},
        ParseCase{Open("/games/fosk.mid", "a\"b"), std::nullopt},
        ParseCase{Open(std::string("/games/fosk.mid\0/x", 18), "midifile"), std::nullopt},
        ParseCase{"play \"" + std::string("mid\0file", 8) + "\" from 0", std::nullopt},
        ParseCase{"open \"/games/fosk.mid\" type waveaudio alias \"midifile\"", std::nullopt},
        ParseCase{"open \"/games/fosk.mid\" alias \"midifile\"", std::nullopt},
        ParseCase{Open("/games/fosk.mid", "midifile") + " wait", std::nullopt}));

}  // namespace
}  // namespace zelkomi::platform
