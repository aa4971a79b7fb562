#include "diagnostics/LeakCheck.h"

// gcc tells of AddressSanitizer with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZELKOMI_HAS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELKOMI_HAS_LEAK_CHECK 1
#endif
#endif

#if defined(ZELKOMI_HAS_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace zelkomi::diagnostics {

void CheckForLeaksBeforeQuickExit() {
#if defined(ZELKOMI_HAS_LEAK_CHECK)
  __lsan_do_leak_check();
#endif
}

}  // namespace zelkomi::diagnostics
