#include "diagnostics/Problem.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace zelkomi::diagnostics {
namespace {

// Puts a packet socket in the place of fd 2 while it lives. Each write(2) arrives as a packet
// of its own, so a line written in pieces shows as several packets.
class StderrPackets {
 public:
  StderrPackets() {
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_) != 0 ||
        ::dup2(ends_[1], STDERR_FILENO) < 0) {
      ADD_FAILURE() << "no packet socket for standard error";
    }
  }
  ~StderrPackets() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    for (const int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  StderrPackets(const StderrPackets&) = delete;
  StderrPackets& operator=(const StderrPackets&) = delete;

  // Every packet that has arrived, in order; taken out of the socket.
  std::vector<std::string> Take() {
    std::vector<std::string> packets;
    std::string block(64 * 1024, '\0');
    for (;;) {
      const ssize_t count = ::recv(ends_[0], block.data(), block.size(), MSG_DONTWAIT);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      packets.push_back(block.substr(0, static_cast<std::size_t>(count)));
    }
    return packets;
  }

 private:
  int saved_ = -1;
  int ends_[2] = {-1, -1};
};

TEST(ReportProblem, WritesTheWholeLineInOneWrite) {
  const std::vector<std::string> texts{
      "no audio device (nothing to open); playing without sound",
      "",
      "the settings could not be saved to \"/home/山田/ゲーム 設定/Fosk.INI\": Permission denied",
      // Longer than PIPE_BUF, so a writer that splits long lines into blocks would show.
      std::string(5000, 'x'),
  };
  for (const std::string& text : texts) {
    StderrPackets stderrPackets;
    ReportProblem(text);
    EXPECT_EQ(stderrPackets.Take(), std::vector<std::string>{"zelkomi: " + text + "\n"})
        << text.substr(0, 40);
  }
}

TEST(ReportProblem, EachReportIsALineOfItsOwnInOrder) {
  StderrPackets stderrPackets;
  ReportProblem("first");
  ReportProblem("second");
  EXPECT_EQ(stderrPackets.Take(),
            (std::vector<std::string>{"zelkomi: first\n", "zelkomi: second\n"}));
}

}  // namespace
}  // namespace zelkomi::diagnostics
