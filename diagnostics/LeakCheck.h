#pragma once

namespace zelkomi::diagnostics {

// A process that ends with _Exit skips the leak check a sanitizer build makes at exit, so such
// a build makes it here: leaks are reported and the process ends with a failure status. In
// any other build this does nothing.
void CheckForLeaksBeforeQuickExit();

}  // namespace zelkomi::diagnostics
