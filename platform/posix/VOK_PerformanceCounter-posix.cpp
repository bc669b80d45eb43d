// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_PerformanceCounter.h"

#include <time.h>

namespace {

// CLOCK_MONOTONIC is read in nanoseconds.
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t PerformanceCounterFrequency() { return kNanosecondsPerSecond; }

std::int64_t ReadPerformanceCounter() {
  timespec now{};
  // CLOCK_MONOTONIC cannot fail on the systems we run on; a zeroed time is the fallback.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}
