// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_PerformanceCounter.h"

#include <windows.h>

// On every Windows since XP the counter exists and both calls succeed, so their results
// are not looked at; a zero stands in should one ever fail.
std::int64_t PerformanceCounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

std::int64_t ReadPerformanceCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}
