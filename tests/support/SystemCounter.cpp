// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/SystemCounter.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace VOK_Tests {

#ifdef _WIN32
// Gives the counter's ticks per second: what Windows reports through QueryPerformanceFrequency, or
// a fixed billion for a nanosecond clock.
std::int64_t SystemCounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}
#else
std::int64_t SystemCounterFrequency() { return 1'000'000'000; }
#endif

}  // namespace VOK_Tests
