#include "platform/files/ProgramFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Utf8Path.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::files {
namespace {

struct SeparatorCase {
  std::string path;
  char separator;
  std::string expected;
};

TEST(WithTrailingSeparator, AppendsOneSeparatorUnlessThereIsOne) {
  const std::vector<SeparatorCase> cases{
      {"", '/', "/"},
      {"/", '/', "/"},
      {"/usr/games", '/', "/usr/games/"},
      {"/usr/games/", '/', "/usr/games/"},
      {"/usr/games//", '/', "/usr/games//"},
      {"C:\\Games", '/', "C:\\Games/"},
      {"/home/ゲーム 置き場", '/', "/home/ゲーム 置き場/"},
      {"a", ':', "a:"},
  };
  for (const SeparatorCase& c : cases)
    EXPECT_EQ(WithTrailingSeparator(c.path, c.separator), c.expected) << '"' << c.path << '"';
}

TEST(Utf8Path, KeepsTheBytesOfJapaneseNamesBothWays) {
  const std::string name = "ゲーム 設定";
  EXPECT_EQ(PathFromUtf8(name).native(), name);
  EXPECT_EQ(Utf8FromPath(std::filesystem::path(name)), name);
}

// Where the build put this test executable and the probe, told by CMake.
const std::filesystem::path kTestExecutableFolder{ZELKOMI_TEST_EXECUTABLE_FOLDER};
const std::filesystem::path kProbe{ZELKOMI_PROGRAM_FOLDER_PROBE};

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutableWhateverTheCurrentFolder) {
  testsupport::TempFolder elsewhere;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Path());
  const std::optional<std::string> folder = ProgramFolder();
  std::filesystem::current_path(before);

  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->back(), '/');
  EXPECT_EQ(std::filesystem::canonical(PathFromUtf8(*folder)),
            std::filesystem::canonical(kTestExecutableFolder));
}

// A program folder deeper than any one path reaches: its names, made and entered one at a
// time below a temporary folder.
constexpr std::size_t kNameLength = 200;
constexpr int kDepth = 25;  // 5,025 bytes of names below the temporary folder

// Runs the probe, copied into the deep folder, started from the folder `up` levels above it
// by `start` (a path relative to that folder, or a bare name found through `path`), and gives
// what it printed and the start folder's path.
struct ProbeRun {
  std::string printed;
  std::string startFolder;
};

ProbeRun RunDeepProbe(const testsupport::TempFolder& base, int up, const std::string& start,
                      const std::string& path) {
  ProbeRun run;
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const std::string name(kNameLength, 'd');
    if (::chdir(base.Path().c_str()) != 0) std::_Exit(3);
    for (int level = 0; level < kDepth; ++level) {
      if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0) std::_Exit(3);
    }
    // The probe's own copy: a link would make its folder that of the build.
    const int from = ::open(kProbe.c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open("probe", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    struct stat status {};
    if (from < 0 || to < 0 || ::fstat(from, &status) != 0) std::_Exit(3);
    std::vector<char> bytes(static_cast<std::size_t>(status.st_size));
    if (::read(from, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::write(to, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::_Exit(3);
    ::close(to);
    for (int level = 0; level < up; ++level) {
      if (::chdir("..") != 0) std::_Exit(3);
    }
    char* current = ::getcwd(nullptr, 0);
    std::printf("%s\n", current);
    std::fflush(stdout);
    ::setenv("PATH", path.c_str(), 1);
    ::execlp(start.c_str(), start.c_str(), static_cast<char*>(nullptr));
    std::_Exit(4);
  }
  ::close(pipeEnds[1]);
  std::string output;
  char block[4096];
  for (ssize_t count; (count = ::read(pipeEnds[0], block, sizeof block)) > 0;)
    output.append(block, static_cast<std::size_t>(count));
  ::close(pipeEnds[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::size_t firstEnd = output.find('\n');
  if (firstEnd == std::string::npos) return run;
  run.startFolder = output.substr(0, firstEnd);
  run.printed = output.substr(firstEnd + 1);
  if (!run.printed.empty() && run.printed.back() == '\n') run.printed.pop_back();
  return run;
}

std::string LevelsDown(int levels) {
  std::string relative;
  for (int level = 0; level < levels; ++level) relative += std::string(kNameLength, 'd') + "/";
  return relative;
}

struct DeepStart {
  const char* name;
  int up;             // levels between the start folder and the program's
  bool throughPath;   // started by its bare name, found through PATH
};

class DeepProgramFolder : public ::testing::TestWithParam<DeepStart> {};

TEST_P(DeepProgramFolder, IsFoundFromTheStartFolderAndTheStartName) {
  testsupport::TempFolder base;
  const DeepStart& start = GetParam();
  const std::string relative = LevelsDown(start.up);
  const ProbeRun run =
      start.throughPath
          ? RunDeepProbe(base, start.up, "probe", "/nonexistent:" + relative)
          : RunDeepProbe(base, start.up, "./" + relative + "probe", "/usr/bin");
  ASSERT_FALSE(run.startFolder.empty());
  const std::string expected = run.startFolder + "/" + (start.throughPath ? "" : "./") + relative;
  ASSERT_GT(expected.size(), std::size_t{PATH_MAX});
  EXPECT_EQ(run.printed, expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, DeepProgramFolder,
                         ::testing::Values(DeepStart{"ByARelativePath", 15, false},
                                           DeepStart{"ThroughARelativePathEntry", 15, true},
                                           DeepStart{"FromItsOwnFolder", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelkomi::files
