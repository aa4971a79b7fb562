/*
 * Checks the command strings and reply handling of MusicCommands without any sound device, by
 * handing it functions that stand in for one. A recording device keeps each text it is sent and
 * writes a chosen reply, so one group of tests compares texts and buffer sizes and others check
 * how a status reply is read back. The last group passes a second function, which says how much of
 * the piece is left, and checks the wait that NextWatch derives from it. Each test builds its own
 * device or functions, so no state passes between cases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/music/Music.h"

namespace zelkomi::platform {
namespace {

// Records every command text, and answers status queries with a reply of the test's choosing.
class RecordingDevice {
 public:
  struct Sent {
    std::string text;
    bool hasReplyBuffer;
    std::size_t replyLength;
    bool replyWasNulFilled;
  };

  // The returned commands hold a pointer to this device, so it must outlive them.
  MusicCommands Commands() {
    return MusicCommands([this](std::string_view command, char* reply, std::size_t length) {
      // Checked before the reply is written, since afterwards the buffer's first state is lost.
      // With a length of 0 the loop never touches `reply`, which may then be null, and the flag
      // stays true.
      bool nulFilled = true;
      for (std::size_t i = 0; i < length; ++i) nulFilled = nulFilled && reply[i] == '\0';
      sent.push_back({std::string(command), reply != nullptr, length, nulFilled});
      // Copies at most `length` characters and adds no terminator, so whatever follows the word is
      // what the caller had put in the buffer.
      if (reply != nullptr) replyText.copy(reply, std::min(replyText.size(), length));
      return result;
    });
  }

  std::vector<Sent> sent;
  std::string replyText;
  int result = 0;
};

// Spaces, quotes and non-ASCII letters must all reach the command unchanged; the inner quotes are
// not escaped.
constexpr std::string_view kFolderPath = "/home/山田 太郎/My \"Games\"/fosk.mid";

struct OperationCase {
  const char* name;
  std::function<void(const MusicCommands&)> operation;
  std::string expectedText;
  // Zero also means that no reply buffer may be passed at all.
  std::size_t expectedReplyLength;
};

class MusicCommandTextTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(MusicCommandTextTest, SendsExactlyOneCommandWithItsText) {
  RecordingDevice device;
  GetParam().operation(device.Commands());
  ASSERT_EQ(device.sent.size(), 1u);
  EXPECT_EQ(device.sent[0].text, GetParam().expectedText);
  EXPECT_EQ(device.sent[0].replyLength, GetParam().expectedReplyLength);
  EXPECT_EQ(device.sent[0].hasReplyBuffer, GetParam().expectedReplyLength != 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, MusicCommandTextTest,
    ::testing::Values(
        OperationCase{"Open", [](const MusicCommands& c) { c.Open(kFolderPath, kMusicAlias); },
                      "open \"/home/山田 太郎/My \"Games\"/fosk.mid\" type sequencer alias "
                      "\"midifile\"",
                      0},
        OperationCase{"PlayFromStart", [](const MusicCommands& c) { c.PlayFromStart(kMusicAlias); },
                      "play \"midifile\" from 0", 0},
        OperationCase{"Stop", [](const MusicCommands& c) { c.Stop(kMusicAlias); },
                      "stop \"midifile\"", 0},
        OperationCase{"Close", [](const MusicCommands& c) { c.Close(kMusicAlias); },
                      "close \"midifile\"", 0},
        OperationCase{"StatusMode", [](const MusicCommands& c) { c.StatusMode(kMusicAlias); },
                      "status \"midifile\" mode", 256},
        OperationCase{"IsStopped", [](const MusicCommands& c) { c.IsStopped("other"); },
                      "status \"other\" mode", 256}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicStatusModeTest, GivesTheWholeNulFilledBufferAfterTheModeWord) {
  RecordingDevice device;
  device.replyText = "playing";
  const std::string mode = device.Commands().StatusMode(kMusicAlias);
  // The 7 letters of "playing" and 249 nuls make up the full 256, so the result is not cut at the
  // first nul.
  EXPECT_EQ(mode, "playing" + std::string(249, '\0'));
  ASSERT_EQ(device.sent.size(), 1u);
  EXPECT_TRUE(device.sent[0].replyWasNulFilled);
}

TEST(MusicStatusModeTest, GivesOnlyNulsWhenTheQueryFails) {
  RecordingDevice device;
  // Any result but 0 counts as a failure; `replyText` stays empty, so the device writes nothing
  // into the buffer.
  device.result = 263;
  EXPECT_EQ(device.Commands().StatusMode(kMusicAlias), std::string(256, '\0'));
}

struct StoppedCase {
  const char* reply;
  int result;
  bool stopped;
};

class MusicIsStoppedTest : public ::testing::TestWithParam<StoppedCase> {};

TEST_P(MusicIsStoppedTest, ReadsTheFirstSevenLettersInAnyCase) {
  RecordingDevice device;
  device.replyText = GetParam().reply;
  device.result = GetParam().result;
  EXPECT_EQ(device.Commands().IsStopped(kMusicAlias), GetParam().stopped);
}

// "Stopped and more" passes because only its first seven letters count, while "stop" is too short
// and the leading space in " stopped" shifts the word out of place.
INSTANTIATE_TEST_SUITE_P(
    Replies, MusicIsStoppedTest,
    ::testing::Values(StoppedCase{"stopped", 0, true}, StoppedCase{"STOPPED", 0, true},
                      StoppedCase{"Stopped and more", 0, true}, StoppedCase{"playing", 0, false},
                      StoppedCase{"stop", 0, false}, StoppedCase{" stopped", 0, false},
                      StoppedCase{"", 0, false}, StoppedCase{"", 263, false}));

// The music watch's policy, against what a device of the test's choosing says the piece has
// left.
struct WatchCase {
  const char* name;
  // Empty when the piece is not playing, which differs from zero, a piece that has played out.
  std::optional<std::chrono::milliseconds> left;
  MusicCommands::WatchMoment moment;
  // Empty when no further watch is to be set.
  std::optional<std::chrono::milliseconds> next;
};

class MusicWatchPolicyTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(MusicWatchPolicyTest, FiresAtThePiecesEndOrRests) {
  std::vector<std::string> asked;
  const MusicCommands commands(
      [](std::string_view, char*, std::size_t) { return 0; },
      [&](std::string_view alias) {
        asked.emplace_back(alias);
        return GetParam().left;
      });
  EXPECT_EQ(commands.NextWatch(kMusicAlias, GetParam().moment), GetParam().next);
  // The time left is asked for exactly once per call, and for the alias given.
  EXPECT_EQ(asked, std::vector<std::string>{std::string(kMusicAlias)});
}

using std::chrono::milliseconds;
using Moment = MusicCommands::WatchMoment;
// Zero left gives a wait of zero when the watch is being set, but the look-again pause once it has
// fired, so a played-out piece does not make it fire over and over without a wait. The
// 5,000,000,000 ms case is cut to 2,147,483,647, the largest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    TimesLeft, MusicWatchPolicyTest,
    ::testing::Values(
        WatchCase{"PlayingWhenSet", milliseconds(1500), Moment::Set, milliseconds(1500)},
        WatchCase{"PlayingWhenFired", milliseconds(23), Moment::Fired, milliseconds(23)},
        WatchCase{"PlayedOutWhenSet", milliseconds(0), Moment::Set, milliseconds(0)},
        WatchCase{"PlayedOutWhenFired", milliseconds(0), Moment::Fired,
                  MusicCommands::kLookAgainAfterPlayedOut},
        WatchCase{"NotPlayingWhenSet", std::nullopt, Moment::Set, std::nullopt},
        WatchCase{"NotPlayingWhenFired", std::nullopt, Moment::Fired, std::nullopt},
        WatchCase{"LongerThanATimerWaits", milliseconds(5'000'000'000), Moment::Set,
                  milliseconds(2'147'483'647)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::platform
