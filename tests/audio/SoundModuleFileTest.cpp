#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// The sound module is loaded from beside the program only as a regular file, checked without
// waiting: a named pipe, a folder or a device under its name would hold the loader, and the
// game with it, for good. Anything else is one line and silent play.
namespace zelkomi::platform {
namespace {

using testsupport::TempFolder;

const std::filesystem::path kProbe{ZELKOMI_SOUND_MODULE_PROBE};
const std::filesystem::path kModule{ZELKOMI_SOUND_MODULE};

struct ProbeResult {
  bool exited = false;  // on its own, within the bound, with status 0
  std::string out;
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char block[4096];
  for (ssize_t count; (count = ::read(fd, block, sizeof block)) > 0;)
    text.append(block, static_cast<std::size_t>(count));
  return text;
}

// Runs the probe's copy in the folder, which an alarm ends should it hang.
ProbeResult RunProbeIn(const TempFolder& folder) {
  const auto probe = folder.Path() / "probe";
  std::filesystem::copy_file(kProbe, probe);
  int out[2];
  int err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);  // bounds a hang only; nothing is timed
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProbeResult result;
  result.out = ReadAll(out[0]);
  result.err = ReadAll(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

enum class Entry { Pipe, Folder, LinkToADevice, LinkToAPipe };

struct OddModule {
  const char* name;
  Entry entry;
};

class OddSoundModule : public ::testing::TestWithParam<OddModule> {};

TEST_P(OddSoundModule, IsNotLoadedAndTheGamePlaysSilentWithOneLine) {
  TempFolder folder;
  const auto path = folder.Path() / kModule.filename();
  switch (GetParam().entry) {
    case Entry::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Entry::Folder: std::filesystem::create_directory(path); break;
    case Entry::LinkToADevice: std::filesystem::create_symlink("/dev/zero", path); break;
    case Entry::LinkToAPipe:
      ASSERT_EQ(::mkfifo((folder.Path() / "pipe").c_str(), 0644), 0);
      std::filesystem::create_symlink("pipe", path);
      break;
  }

  const ProbeResult result = RunProbeIn(folder);

  EXPECT_TRUE(result.exited) << "the probe hung or failed: " << result.err;
  EXPECT_EQ(result.out, "none\n");
  EXPECT_EQ(result.err, "zelkomi: no sound module at " + testsupport::Utf8(path) +
                            " (it is not a regular file); playing without sound\n");
}

INSTANTIATE_TEST_SUITE_P(Entries, OddSoundModule,
                         ::testing::Values(OddModule{"Pipe", Entry::Pipe},
                                           OddModule{"Folder", Entry::Folder},
                                           OddModule{"LinkToADevice", Entry::LinkToADevice},
                                           OddModule{"LinkToAPipe", Entry::LinkToAPipe}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundModuleFile, ARegularModuleBesideTheProgramIsLoaded) {
  TempFolder folder;
  std::filesystem::copy_file(kModule, folder.Path() / kModule.filename());

  const ProbeResult result = RunProbeIn(folder);

  EXPECT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.out, "module\n") << result.err;
}

}  // namespace
}  // namespace zelkomi::platform
