// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The ticks per second of the system's own counter, asked of the system directly rather
// than of the code under test: CLOCK_MONOTONIC counts nanoseconds, QueryPerformanceFrequency
// says its own.

#include <cstdint>

namespace VOK_Tests {

std::int64_t SystemCounterFrequency();

}  // namespace VOK_Tests
