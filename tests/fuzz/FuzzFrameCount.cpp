// SPDX-License-Identifier: BSD-3-Clause
// libFuzzer target: the fast frame count against the libogg count on arbitrary bytes;
// any difference aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/ChecksumMutator.h"
#include "tests/fuzz/FrameCountHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string difference = VOK_Tests::CompareFrameCounts(Data, Size);
  if (!difference.empty()) {
    std::fprintf(stderr, "difference: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
