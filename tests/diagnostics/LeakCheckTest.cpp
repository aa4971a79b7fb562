#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "diagnostics/LeakCheck.h"

namespace zelkomi::diagnostics {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

// Where the only pointer to a block goes when the block is lost on purpose.
void* volatile lostBlock = nullptr;

void LoseABlock() {
  lostBlock = std::malloc(77);
  lostBlock = nullptr;
}

bool EndedWithFailure(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

// The program ends with _Exit after its save, which skips the sanitizer's own check at exit: a
// block lost before must still be reported, and the exit status must tell of it.
TEST(LeakCheckTest, AQuickExitStillReportsALostBlock) {
  if (!kSanitizerBuild) GTEST_SKIP() << "not a sanitizer build: there is no leak check to make";
  EXPECT_EXIT(
      {
        LoseABlock();
        CheckForLeaksBeforeQuickExit();
        std::_Exit(EXIT_SUCCESS);
      },
      EndedWithFailure, "LeakSanitizer: detected memory leaks");
}

TEST(LeakCheckTest, AQuickExitWithNothingLostEndsWell) {
  EXPECT_EXIT(
      {
        CheckForLeaksBeforeQuickExit();
        std::_Exit(EXIT_SUCCESS);
      },
      ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
}  // namespace zelkomi::diagnostics
