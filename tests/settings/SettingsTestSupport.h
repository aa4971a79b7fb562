#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "tests/support/TempFolder.h"

// What the tests of the settings file share: records with their bytes, and child processes
// for what must not hang the suite, needs an ordinary user, or mounts a file system.
namespace zelkomi::settings::testing {

using testsupport::Bytes;

// A record's bytes as the file holds them.
inline Bytes BytesOf(const SettingsRecord& record) {
  const RecordBytes bytes = EncodeSettings(record);
  return Bytes(bytes.begin(), bytes.end());
}

inline const Bytes kDefaultFileBytes{0x05, 0x00, 0x58, 0x02, 0x05, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x26, 0x00, 0x25, 0x00, 0x27, 0x00, 0x28, 0x00,
                                     0x68, 0x00, 0x64, 0x00, 0x66, 0x00, 0x62, 0x00};

// Every field different, and with high bytes at or above 0x80, so a swapped pair of bytes, a
// swapped pair of fields or a lost sign all show.
inline constexpr SettingsRecord kDistinctRecord{
    -32767, -32510, -32253,
    -31996, -31739, {-31482, -31225, -30968, -30711, -30454, -30197, -29940, -29683}};
inline const Bytes kDistinctBytes{0x01, 0x80, 0x02, 0x81, 0x03, 0x82, 0x04, 0x83, 0x05,
                                  0x84, 0x06, 0x85, 0x07, 0x86, 0x08, 0x87, 0x09, 0x88,
                                  0x0A, 0x89, 0x0B, 0x8A, 0x0C, 0x8B, 0x0D, 0x8C};

// A record a player could have: every field a value of the dialogs, none a default.
inline constexpr SettingsRecord kPlayedRecord{12, 400, 7, 20, 30, {87, 65, 68, 83, 73, 74, 76, 75}};

// Who the child process is.
enum class ChildUser {
  Same,
  // "nobody", when the suite runs as root: permissions do not stop root.
  Ordinary,
};

// Longest a check in a child may take; it only bounds a hang, it times nothing.
inline constexpr unsigned kHangSeconds = 20;

// Runs the check in a child process that the alarm ends should it hang, so that a check that
// would wait for ever fails instead of stopping the suite.
inline void InChildProcess(const std::function<void()>& check, ChildUser user = ChildUser::Same) {
  const bool becomeNobody = user == ChildUser::Ordinary && ::geteuid() == 0;
  EXPECT_EXIT(
      {
        ::alarm(kHangSeconds);
        constexpr uid_t kNobody = 65534;
        if (becomeNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
          std::fputs("could not give up root's powers\n", stderr);
          std::_Exit(2);
        }
        // GoogleTest reports nothing from a child: its failures are collected and shown on
        // its standard error, which the parent prints.
        ::testing::TestPartResultArray results;
        {
          const ::testing::ScopedFakeTestPartResultReporter collect(
              ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
          check();
        }
        bool failed = false;
        for (int i = 0; i < results.size(); ++i) {
          const ::testing::TestPartResult& result = results.GetTestPartResult(i);
          if (!result.failed()) continue;
          failed = true;
          const std::string line = std::string(result.file_name() ? result.file_name() : "?") +
                                   ":" + std::to_string(result.line_number()) + ": " +
                                   result.message() + "\n";
          std::fputs(line.c_str(), stderr);
        }
        std::_Exit(failed ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whether this process may mount file systems of its own in a private mount namespace (root
// in most containers and CI machines); tried in a child that leaves no trace.
inline bool CanMountPrivately() {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount("zelkomi-probe", "/tmp", "tmpfs", 0, "size=4k") == 0;
    std::_Exit(mounted ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Inside a child of InChildProcess: from here on, mounts are this process's own.
inline void EnterPrivateMounts() {
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
}

// A small file system of its own on the folder (inside EnterPrivateMounts).
inline void MountTmpfs(const std::filesystem::path& folder, const std::string& options) {
  ASSERT_EQ(::mount("zelkomi-test", folder.c_str(), "tmpfs", 0, options.c_str()), 0) << folder;
}

inline void RemountReadOnly(const std::filesystem::path& folder) {
  ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
}

// The one line a failed save prints on standard error: what failed, where, and why.
inline void ExpectSaveFailureLine(const std::string& text, const std::string& path) {
  const std::string start = "zelkomi: the settings could not be saved to \"" + path + "\": ";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_TRUE(text.starts_with(start)) << text;
  EXPECT_GT(text.size(), start.size() + 1) << "no reason given: " << text;
  EXPECT_FALSE(text.empty() || text.back() != '\n') << text;
}

// The one line a load prints for a file that is there but gives no record.
inline void ExpectUnreadableLine(const std::string& text, const std::string& path) {
  const std::string start = "zelkomi: the settings file \"" + path + "\" could not be read (";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_TRUE(text.starts_with(start)) << text;
}

}  // namespace zelkomi::settings::testing
