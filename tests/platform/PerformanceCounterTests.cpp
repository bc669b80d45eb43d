// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/VOK_PerformanceCounter.h"
#include "tests/support/SystemCounter.h"

namespace VOK_Tests {

namespace {

// The count never goes back, and it does move on: a bounded spin sees it step.
TEST(PerformanceCounter, CountsTheSystemsMonotonicClockAtItsFrequency) {
  EXPECT_EQ(PerformanceCounterFrequency(), SystemCounterFrequency());
  EXPECT_GT(PerformanceCounterFrequency(), 0);
  std::int64_t previous = ReadPerformanceCounter();
  EXPECT_GT(previous, 0);
  const std::int64_t first = previous;
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t current = ReadPerformanceCounter();
    ASSERT_GE(current, previous);
    previous = current;
  }
  for (int i = 0; i < 100'000'000 && previous == first; ++i) {
    previous = ReadPerformanceCounter();
  }
  EXPECT_GT(previous, first);
}

}  // namespace

}  // namespace VOK_Tests
