// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/VOK_Numeric.h"

namespace VOK_Tests {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The fraction is dropped toward zero, NaN gives 0, and values beyond the type stop at its limits.
// A plain cast is undefined for NaN and for values out of range, so those need cases of their own.
TEST(TruncateToIntegerTest, DefinedForEveryDouble) {
  using Limits64 = std::numeric_limits<std::int64_t>;
  using Limits32 = std::numeric_limits<std::int32_t>;
  EXPECT_EQ(TruncateToInteger<std::int64_t>(29.97), 29);
  EXPECT_EQ(TruncateToInteger<std::int64_t>(-29.97), -29);
  EXPECT_EQ(TruncateToInteger<std::int64_t>(-0.999), 0);
  EXPECT_EQ(TruncateToInteger<std::int64_t>(kNaN), 0);
  EXPECT_EQ(TruncateToInteger<std::int64_t>(kInf), Limits64::max());
  EXPECT_EQ(TruncateToInteger<std::int64_t>(-kInf), Limits64::min());
  EXPECT_EQ(TruncateToInteger<std::int64_t>(0x1p63), Limits64::max());
  EXPECT_EQ(TruncateToInteger<std::int64_t>(-0x1p63), Limits64::min());
  // Doubles just below 2^63 are 1024 apart, so this one is 2^63 - 1024, or max() - 1023. It fits
  // and must not saturate.
  EXPECT_EQ(TruncateToInteger<std::int64_t>(std::nextafter(0x1p63, 0.0)), Limits64::max() - 1023);
  // In range once truncated; the next line is the first value that has to saturate.
  EXPECT_EQ(TruncateToInteger<std::int32_t>(2147483647.9), Limits32::max());
  EXPECT_EQ(TruncateToInteger<std::int32_t>(2147483648.0), Limits32::max());
  EXPECT_EQ(TruncateToInteger<std::int32_t>(-2147483648.9), Limits32::min());
  EXPECT_EQ(TruncateToInteger<std::int32_t>(-2147483649.0), Limits32::min());
  EXPECT_EQ(TruncateToInteger<std::int32_t>(1e300), Limits32::max());
}

}  // namespace

}  // namespace VOK_Tests
