#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zelkomi::fuzz {

// A property that does not hold: said on standard error, then the fuzzer is stopped, which keeps
// the input that broke it.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "broken: %s\n", what.c_str());
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

}  // namespace zelkomi::fuzz
