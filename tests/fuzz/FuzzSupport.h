#pragma once
// Shared by the fuzz targets: quiet logging and a check that aborts (so libFuzzer keeps the input).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline void Quiet() {
  static const bool done = [] {
    eng::Log::SetDefaultSinkEnabled(false);
    return true;
  }();
  (void)done;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
  std::abort();
}

#define FUZZ_CHECK(cond, ...)                                    \
  do {                                                           \
    if (!(cond)) ::fuzz::Fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

}  // namespace fuzz
