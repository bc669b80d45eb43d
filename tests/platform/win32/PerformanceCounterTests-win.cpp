// SPDX-License-Identifier: BSD-3-Clause
// The Windows performance counter and the timer's clock on it, through the real system calls.

#include <windows.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/VOK_PerformanceCounter.h"
#include "timing/VOK_Timer.h"

namespace VOK_Tests {

namespace {

TEST(WindowsPerformanceCounter, IsQueryPerformanceCounterAtItsFrequency) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(PerformanceCounterFrequency(), frequency.QuadPart);
  EXPECT_GT(PerformanceCounterFrequency(), 0);

  LARGE_INTEGER before{}, after{};
  QueryPerformanceCounter(&before);
  const std::int64_t ours = ReadPerformanceCounter();
  QueryPerformanceCounter(&after);
  EXPECT_GE(ours, before.QuadPart);
  EXPECT_LE(ours, after.QuadPart);

  // Steady: never back, and on within a bounded number of reads.
  std::int64_t previous = ours;
  bool moved = false;
  for (int i = 0; i < 100'000'000 && !moved; ++i) {
    const std::int64_t current = ReadPerformanceCounter();
    ASSERT_GE(current, previous);
    moved = current > ours;
    previous = current;
  }
  EXPECT_TRUE(moved);

  const TVOK_Timer timer;
  EXPECT_EQ(timer.Frequency(), frequency.QuadPart);
}

}  // namespace

}  // namespace VOK_Tests
