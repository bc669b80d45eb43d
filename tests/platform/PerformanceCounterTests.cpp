#include <gtest/gtest.h>

#include <cstdint>

#include "platform/VOK_PerformanceCounter.h"

namespace {

TEST(PerformanceCounter, CountsNanosecondsOfAMonotonicClock) {
  EXPECT_EQ(PerformanceCounterFrequency(), 1'000'000'000);
  std::int64_t previous = ReadPerformanceCounter();
  EXPECT_GT(previous, 0);
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t current = ReadPerformanceCounter();
    ASSERT_GE(current, previous);
    previous = current;
  }
}

}  // namespace
