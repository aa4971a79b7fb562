#include "diagnostics/Problem.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace zelkomi::diagnostics {

void ReportProblem(std::string_view text) {
  std::string line = "zelkomi: ";
  line += text;
  line += '\n';
  // Straight to the descriptor: no stream buffer holds the line back or splits it. A signal
  // before anything is written only means trying again; nothing else is worth a retry.
  while (::write(STDERR_FILENO, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

}  // namespace zelkomi::diagnostics
