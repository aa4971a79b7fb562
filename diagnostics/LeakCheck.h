#pragma once

namespace zelkomi::diagnostics {

// A process that ends with _Exit skips the leak check a sanitizer build makes at exit, so such
// a build makes it here: leaks are reported and the process ends with a failure status. In
// any other build this does nothing.
void CheckForLeaksBeforeQuickExit();

// While one lives, blocks allocated on this thread are never reported as leaks by a sanitizer
// build: for the start of a system library that loses a few blocks of its own (SDL bringing
// up its game controllers, seen losing 40-byte blocks on a fresh system). Elsewhere it does
// nothing.
class LeakReportsOff {
 public:
  LeakReportsOff();
  ~LeakReportsOff();
  LeakReportsOff(const LeakReportsOff&) = delete;
  LeakReportsOff& operator=(const LeakReportsOff&) = delete;
};

}  // namespace zelkomi::diagnostics
