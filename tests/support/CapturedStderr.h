#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zelkomi::testsupport {

// Collects everything written on the standard error descriptor while it lives, by whatever
// writes there (the program's own lines, stdio, the sound libraries): a temporary file takes
// the place of fd 2 and is read back.
class CapturedStderr {
 public:
  CapturedStderr() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = ::dup(STDERR_FILENO);
    if (file_ == nullptr || saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
      ADD_FAILURE() << "standard error could not be captured";
    }
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    if (file_ != nullptr) std::fclose(file_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // What has arrived so far.
  std::string Text() const {
    std::fflush(stderr);
    std::string text;
    if (file_ == nullptr) return text;
    char block[4096];
    off_t offset = 0;
    ssize_t count = 0;
    while ((count = ::pread(::fileno(file_), block, sizeof block, offset)) > 0) {
      text.append(block, static_cast<std::size_t>(count));
      offset += count;
    }
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace zelkomi::testsupport
