#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "platform/music/MciCommand.h"
#include "platform/music/Music.h"
#include "platform/music/SoundLibrary.h"
#include "tests/audio/AudioTestSupport.h"

// The command interpreter on the real SDL_mixer backend, with SDL's silent dummy driver.
namespace zelkomi::platform {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

constexpr int kOk = 0;

int Send(const std::string& command) { return MciSendString(command, nullptr, 0); }

int OpenCommand(const std::filesystem::path& file, const std::string& alias) {
  return Send("open \"" + Utf8(file) + "\" type sequencer alias \"" + alias + "\"");
}

// The reply of a status query, or the error it failed with.
struct Status {
  int result;
  std::string mode;
};
Status QueryStatus(const std::string& alias) {
  std::array<char, 256> reply{};
  const int result = MciSendString("status \"" + alias + "\" mode", reply.data(), reply.size());
  return {result, std::string(reply.data())};
}

// The whole reply buffer of the music's status query, as the music operations read it.
std::string MusicStatusReply() { return MusicDevice().StatusMode(kMusicAlias); }

std::filesystem::path Tune() { return MediaFolder() / kMusicFileName; }

TEST(MciCommandTest, OpensPlaysStopsAndClosesTheTune) {
  ASSERT_EQ(OpenCommand(Tune(), "midifile"), kOk);
  EXPECT_EQ(QueryStatus("midifile").mode, "stopped");  // open, never played

  ASSERT_EQ(Send("play \"midifile\" from 0"), kOk);
  EXPECT_EQ(QueryStatus("midifile").mode, "playing");
  ASSERT_EQ(Send("play \"midifile\" from 0"), kOk);  // again, over itself
  EXPECT_EQ(QueryStatus("midifile").mode, "playing");

  ASSERT_EQ(Send("stop \"midifile\""), kOk);
  EXPECT_EQ(QueryStatus("midifile").mode, "stopped");
  EXPECT_EQ(Send("stop \"midifile\""), kOk);  // stopping a stopped piece is no fault

  ASSERT_EQ(Send("close \"midifile\""), kOk);
  EXPECT_EQ(Send("play \"midifile\" from 0"), static_cast<int>(MciError::UnknownAlias));
  const Status closed = QueryStatus("midifile");
  EXPECT_EQ(closed.result, static_cast<int>(MciError::UnknownAlias));
  EXPECT_EQ(closed.mode, "");
}

TEST(MciCommandTest, MusicOperationsDriveTheRealDevice) {
  MusicDevice().Open(Utf8(Tune()), kMusicAlias);
  EXPECT_TRUE(MusicDevice().IsStopped(kMusicAlias));
  MusicDevice().PlayFromStart(kMusicAlias);
  EXPECT_EQ(MusicStatusReply(), "playing" + std::string(249, '\0'));
  EXPECT_FALSE(MusicDevice().IsStopped(kMusicAlias));
  MusicDevice().Stop(kMusicAlias);
  EXPECT_TRUE(MusicDevice().IsStopped(kMusicAlias));
  MusicDevice().Close(kMusicAlias);
  EXPECT_FALSE(MusicDevice().IsStopped(kMusicAlias));
  EXPECT_EQ(MusicStatusReply(), std::string(256, '\0'));
}

// Counted in the frames the mixer puts out, as the game counts them, so a busy machine changes
// nothing: each look at the status lies between two readings of the mixer's count, and it
// reads "playing" only before the piece's 2.4 s have gone out since the play, "stopped" only
// after.
TEST(MciCommandTest, PieceReportsStoppedOnceItHasPlayedItsLength) {
  TempFolder folder;
  WriteBytes(folder.Path() / "short.mid", ShortPiece());
  ASSERT_EQ(OpenCommand(folder.Path() / "short.mid", "short"), kOk);
  // A second open under the same alias fails and keeps the first piece.
  EXPECT_EQ(OpenCommand(Tune(), "short"), static_cast<int>(MciError::AliasInUse));

  const std::uint64_t length = Frames(kShortPieceSeconds);
  // The mixer may be a buffer or two into its output when the play comes.
  const std::uint64_t firstFrameSlack = 4096;
  const std::uint64_t atPlay = MixedFrames();
  ASSERT_EQ(Send("play \"short\" from 0"), kOk);
  // The whole piece is ahead, less what the mixer may have put out of it already.
  const auto left = MusicTimeLeft("short");
  const std::uint64_t mixedSincePlay = MixedFrames() - atPlay;
  ASSERT_TRUE(left.has_value());
  EXPECT_LE(*left, std::chrono::milliseconds(2400));
  EXPECT_GE(*left, std::chrono::milliseconds((length - std::min(length, mixedSincePlay)) * 1000 /
                                             static_cast<std::uint64_t>(kFrameRate)));
  bool stopped = false;
  int looks = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::uint64_t before = MixedFrames();
        const Status status = QueryStatus("short");
        const std::uint64_t after = MixedFrames();
        ++looks;
        if (status.mode == "playing") {
          EXPECT_LT(before - atPlay, length + firstFrameSlack) << "still playing after its length";
          return false;
        }
        EXPECT_EQ(status.mode, "stopped");
        EXPECT_GE(after - atPlay, length) << "stopped before its length, at look " << looks;
        stopped = true;
        return true;
      },
      30s));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(MusicTimeLeft("short"), std::chrono::milliseconds(0));
  EXPECT_EQ(Send("close \"short\""), kOk);
}

// A named pipe under the music's name (or a link to one) opens at once as a failure, with one
// line on stderr; opened the usual way, it would wait for a writer for ever.
class MusicPipeTest : public ::testing::TestWithParam<bool> {};

TEST_P(MusicPipeTest, IsRefusedWithoutWaiting) {
  TempFolder folder;
  const auto file = folder.Path() / "fosk.mid";
  const bool throughLink = GetParam();
  const NamedPipe pipe(throughLink ? folder.Path() / "pipe" : file);
  if (throughLink) std::filesystem::create_symlink(pipe.Path(), file);
  const CapturedStderr captured;
  auto open = std::async(std::launch::async, [&] { return OpenCommand(file, "midifile"); });
  const bool returned = open.wait_for(10s) == std::future_status::ready;
  if (!returned) pipe.Unblock();
  ASSERT_TRUE(returned) << "the open waited on the pipe";
  EXPECT_EQ(open.get(), static_cast<int>(MciError::CannotOpenFile));
  EXPECT_NE(QueryStatus("midifile").result, kOk);
  EXPECT_EQ(LineCount(captured.Text()), 1u) << captured.Text();
  EXPECT_NE(captured.Text().find("fosk.mid is not a regular file; playing without music"),
            std::string::npos)
      << captured.Text();
}

INSTANTIATE_TEST_SUITE_P(PipeOrLink, MusicPipeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Link" : "Pipe"; });

// The device is open only while something sounds: the open only looks at it, a play opens it,
// and after a stop it shuts again.
TEST(MciCommandTest, TheDeviceIsOpenOnlyWhileTheTunePlays) {
  ASSERT_EQ(OpenCommand(Tune(), "midifile"), kOk);
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
  ASSERT_EQ(Send("play \"midifile\" from 0"), kOk);
  EXPECT_TRUE(WaitUntil([] { return AudioOutputOpen(); }));  // opened off this thread
  ASSERT_EQ(Send("stop \"midifile\""), kOk);
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
  ASSERT_EQ(Send("play \"midifile\" from 0"), kOk);  // and opens again for the next play
  EXPECT_TRUE(WaitUntil([] { return AudioOutputOpen(); }));
  EXPECT_EQ(QueryStatus("midifile").mode, "playing");
  EXPECT_EQ(Send("close \"midifile\""), kOk);
  EXPECT_TRUE(WaitUntil([] { return !AudioOutputOpen(); }));
}

TEST(MciCommandTest, PlayingOnePieceStopsAnother) {
  TempFolder folder;
  WriteBytes(folder.Path() / "short.mid", ShortPiece());
  ASSERT_EQ(OpenCommand(Tune(), "first"), kOk);
  ASSERT_EQ(OpenCommand(folder.Path() / "short.mid", "second"), kOk);
  ASSERT_EQ(Send("play \"first\" from 0"), kOk);
  ASSERT_EQ(Send("play \"second\" from 0"), kOk);
  EXPECT_EQ(QueryStatus("first").mode, "stopped");
  EXPECT_EQ(QueryStatus("second").mode, "playing");
  EXPECT_EQ(Send("close \"first\""), kOk);
  EXPECT_EQ(QueryStatus("second").mode, "playing");
  EXPECT_EQ(Send("close \"second\""), kOk);
}

TEST(MciCommandTest, StatusReplyNeverOverrunsItsBuffer) {
  ASSERT_EQ(OpenCommand(Tune(), "sized"), kOk);
  std::array<char, 10> buffer{};
  buffer.fill('#');
  EXPECT_EQ(MciSendString("status \"sized\" mode", buffer.data(), 7),
            static_cast<int>(MciError::ReplyTooSmall));
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), "##########");
  EXPECT_EQ(MciSendString("status \"sized\" mode", nullptr, 256),
            static_cast<int>(MciError::ReplyTooSmall));
  EXPECT_EQ(MciSendString("status \"sized\" mode", buffer.data(), 8), kOk);
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string("stopped\0##", 10));
  EXPECT_EQ(Send("close \"sized\""), kOk);
}

TEST(MciCommandTest, UnknownCommandsAndAliasesFailAndChangeNothing) {
  ASSERT_EQ(OpenCommand(Tune(), "midifile"), kOk);
  ASSERT_EQ(Send("play \"midifile\" from 0"), kOk);

  for (const char* command :
       {"", "pause \"midifile\"", "play \"midifile\"", "stop midifile", "close \"midifile",
        "status \"midifile\" position", "seek \"midifile\" to start",
        "open \"x\" type sequencer alias \"\"", "close \"midifile\" wait"}) {
    EXPECT_EQ(Send(command), static_cast<int>(MciError::UnrecognisedCommand)) << command;
  }
  for (const char* command : {"play \"nothing\" from 0", "stop \"nothing\"", "close \"nothing\"",
                              "status \"nothing\" mode", "stop \"MIDIFILE\""}) {
    EXPECT_EQ(Send(command), static_cast<int>(MciError::UnknownAlias)) << command;
  }
  EXPECT_EQ(QueryStatus("midifile").mode, "playing");
  EXPECT_EQ(Send("close \"midifile\""), kOk);
}

// Files the sequencer cannot play: every command on the alias fails, nothing crashes.
struct UnplayableCase {
  const char* name;
  void (*make)(const std::filesystem::path& file);
};

class UnplayableFileTest : public ::testing::TestWithParam<UnplayableCase> {};

TEST_P(UnplayableFileTest, EveryCommandFailsQuietly) {
  TempFolder folder;
  const auto file = folder.Path() / "fosk.mid";
  GetParam().make(file);

  EXPECT_EQ(OpenCommand(file, "midifile"), static_cast<int>(MciError::CannotOpenFile));
  EXPECT_NE(Send("play \"midifile\" from 0"), kOk);
  EXPECT_NE(QueryStatus("midifile").result, kOk);
  EXPECT_NE(Send("stop \"midifile\""), kOk);
  EXPECT_NE(Send("close \"midifile\""), kOk);

  MusicDevice().Open(Utf8(file), kMusicAlias);
  MusicDevice().PlayFromStart(kMusicAlias);
  EXPECT_FALSE(MusicDevice().IsStopped(kMusicAlias));
  MusicDevice().Stop(kMusicAlias);
  EXPECT_FALSE(MusicDevice().IsStopped(kMusicAlias));
  MusicDevice().Close(kMusicAlias);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableFileTest,
    ::testing::Values(
        UnplayableCase{"Missing", [](const std::filesystem::path&) {}},
        UnplayableCase{"Empty", [](const std::filesystem::path& f) { WriteBytes(f, {}); }},
        UnplayableCase{"Garbage",
                       [](const std::filesystem::path& f) { WriteBytes(f, Bytes(4000, 0x5A)); }},
        UnplayableCase{"CutShort",
                       [](const std::filesystem::path& f) {
                         Bytes tune = ReadBytes(MediaFolder() / kMusicFileName);
                         tune.resize(tune.size() / 2);
                         WriteBytes(f, tune);
                       }},
        UnplayableCase{"WaveFile",
                       [](const std::filesystem::path& f) {
                         WriteBytes(f, ReadBytes(MediaFolder() / kBlastFileName));
                       }},
        UnplayableCase{
            "Folder",
            [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A program folder whose name looks like part of a command still opens exactly its own file,
// and never another file or another alias. The decoy lies where a careless reading of the
// command would look for the music.
struct FolderCase {
  const char* name;
  const char* folder;
  const char* decoy;          // relative to the temporary folder; empty for none
  const char* injectedAlias;  // an alias the folder's name tries to smuggle in
};

class FolderNameTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    musicFolder_ = root_.Path() / PathFromUtf8(GetParam().folder);
    std::filesystem::create_directories(musicFolder_);
    if (*GetParam().decoy != '\0') {
      const auto decoy = root_.Path() / PathFromUtf8(GetParam().decoy);
      std::filesystem::create_directories(decoy.parent_path());
      WriteBytes(decoy, ShortPiece());
    }
  }

  void ExpectOnlyTheMusicAliasIs(const char* mode) {
    EXPECT_EQ(QueryStatus("midifile").mode, mode);
    EXPECT_EQ(QueryStatus(GetParam().injectedAlias).result,
              static_cast<int>(MciError::UnknownAlias));
  }

  TempFolder root_;
  std::filesystem::path musicFolder_;
};

TEST_P(FolderNameTest, OpensTheFileInThatFolder) {
  WriteBytes(musicFolder_ / "fosk.mid", ShortPiece());
  MusicDevice().Open(Utf8(musicFolder_ / "fosk.mid"), kMusicAlias);
  ExpectOnlyTheMusicAliasIs("stopped");
  MusicDevice().PlayFromStart(kMusicAlias);
  ExpectOnlyTheMusicAliasIs("playing");
  MusicDevice().Close(kMusicAlias);
}

TEST_P(FolderNameTest, WithoutTheFileOpensNothingElse) {
  MusicDevice().Open(Utf8(musicFolder_ / "fosk.mid"), kMusicAlias);
  ExpectOnlyTheMusicAliasIs("");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderNameTest,
    ::testing::Values(
        FolderCase{"Quote", "a\"b", "a", "b"}, FolderCase{"AliasWord", "x alias \"x", "x", "x"},
        FolderCase{"WholeCommandTail", "x\" type sequencer alias \"other", "x", "other"},
        FolderCase{"TailNamingTheFile", "y\" type sequencer alias \"other/fosk.mid", "y",
                   "other/fosk.mid"},
        FolderCase{"JapaneseAndSpaces", "山田 太郎のゲーム/ぜるこみ", "", "ぜるこみ"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::platform
