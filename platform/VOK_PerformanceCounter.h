// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The high-resolution performance counter: a monotonic count and its ticks per second.
// The count never goes backwards and is unaffected by changes of the wall clock.

#include <cstdint>

// Ticks per second of ReadPerformanceCounter; constant for the life of the process.
std::int64_t PerformanceCounterFrequency();

// The current count of the monotonic clock.
std::int64_t ReadPerformanceCounter();
