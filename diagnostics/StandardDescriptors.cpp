#include "diagnostics/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace zelkomi::diagnostics {

void FillClosedStandardDescriptors() {
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as the ones below it are open.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != standard) {
      ::dup2(null, standard);
      ::close(null);
    }
  }
}

}  // namespace zelkomi::diagnostics
