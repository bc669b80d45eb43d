// SPDX-License-Identifier: BSD-3-Clause
// libFuzzer target: the name normalisation and path functions of both rule sets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/PathRulesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string violation = VOK_Tests::CheckPathRules(Data, Size);
  if (!violation.empty()) {
    std::fprintf(stderr, "violation: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
