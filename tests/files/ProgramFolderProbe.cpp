#include <cstdio>

#include "platform/files/ProgramFolder.h"

// Prints the folder the running program finds for itself, or "none".
int main() {
  const auto folder = zelkomi::files::ProgramFolder();
  std::printf("%s\n", folder ? folder->c_str() : "none");
  return 0;
}
