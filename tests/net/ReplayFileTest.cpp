/*
 * Records a short game to a temporary file, reads it back, and damages copies of its bytes to see
 * how the parser turns them down. The damaged cases are parsed from memory, without going to disk
 * again. The offsets patched and expected there follow from the first two messages of AGame, so a
 * change to those moves them.
 */
#include "platform/net/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/TempFolder.h"

namespace zelkomi::net {
namespace {

// Several entries share a time, which the reader has to accept: only a step backwards is damage.
std::vector<ReplayEntry> AGame() {
  return {{0, StartCommand{}},
          {0, SetTitle{"残り 60 秒"}},
          {120, Press{game::Player::Black, 80, game::Facing::Up}},
          {120, MovePicture{game::Picture::Black, {12, 7}}},
          {1000, SetTitle{"残り 59 秒"}},
          {1500, GameSet{Outcome::WhiteWins}},
          {1500, ShowResultBox{"白の勝ち", "ゲームセット"}}};
}

std::vector<std::uint8_t> BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ReplayFileTest : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> Recorded() {
    std::string problem;
    {
      // The writer is gone at the end of this block, before the file is read, so nothing it may
      // still hold back is missed.
      auto writer = ReplayWriter::Create(path, problem);
      EXPECT_TRUE(writer) << problem;
      for (const ReplayEntry& entry : AGame()) EXPECT_TRUE(writer->Append(entry.atMs, entry.message));
    }
    return BytesOf(path);
  }
  testsupport::TempFolder folder;
  std::string path = testsupport::Utf8(folder.Path() / "game.replay");
};

TEST_F(ReplayFileTest, WhatWasRecordedIsReadBack) {
  Recorded();
  const LoadedReplay replay = ReadReplay(path);
  EXPECT_EQ(replay.problem, "");
  EXPECT_EQ(replay.entries, AGame());
}

TEST_F(ReplayFileTest, EachDamageIsOneLineAndNoEntries) {
  const std::vector<std::uint8_t> good = Recorded();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  std::vector<std::uint8_t> otherVersion = good;
  otherVersion[8] = kReplayVersion + 1;
  const std::string otherVersionProblem = "a replay of version " +
                                          std::to_string(kReplayVersion + 1) +
                                          ", this copy plays " + std::to_string(kReplayVersion);
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> badType = good;
  badType[10 + 6] = 0xee;  // the first record's message type
  std::vector<std::uint8_t> backInTime = good;
  // StartCommand takes one byte, so the second record starts at 10 + 6 + 1 = 17. With the first
  // and last of its four time bytes patched it lies far past 120 ms, and the error names the start
  // of the third record, 21 bytes on: 38.
  backInTime[10 + 6 + 1] = 0xff;  // the second record's time: far ahead of the third
  backInTime[10 + 6 + 1 + 3] = 0x7f;
  std::vector<std::uint8_t> foreign = good;
  foreign[0] = 'X';
  // The cases keep only pointers to their texts, so otherVersionProblem has to outlive them.
  const std::vector<Case> cases{
      {"empty", {}, "not a replay of this game"},
      {"another file", foreign, "not a replay of this game"},
      {"another version", otherVersion, otherVersionProblem.c_str()},
      {"cut short", cut, "the replay is cut short"},
      {"a message of no type", badType, "the replay is damaged at byte 10"},
      {"times going back", backInTime, "the replay's times go back at byte 38"},
  };
  for (const Case& entry : cases) {
    const LoadedReplay replay = ParseReplay(entry.bytes);
    EXPECT_TRUE(replay.entries.empty()) << entry.what;
    EXPECT_EQ(replay.problem, entry.problem) << entry.what;
    EXPECT_EQ(replay.problem.find('\n'), std::string::npos) << entry.what;
  }
}

TEST_F(ReplayFileTest, AMissingFileNamesItself) {
  const LoadedReplay replay = ReadReplay(testsupport::Utf8(folder.Path() / "none.replay"));
  EXPECT_NE(replay.problem.find("none.replay"), std::string::npos);
}

}  // namespace
}  // namespace zelkomi::net
