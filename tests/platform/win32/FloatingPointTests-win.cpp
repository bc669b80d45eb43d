// SPDX-License-Identifier: BSD-3-Clause
// The floating-point start-up on Windows: every exception masked on the x87 and SSE, and
// long double at the x87's full precision.

#include <float.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/VOK_FloatingPoint.h"

namespace VOK_Tests {

namespace {

std::uint16_t X87ControlWord() {
  std::uint16_t word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  return word;
}

TEST(WindowsFloatingPoint, TheStartUpMasksEveryExceptionOfX87AndSse) {
  _controlfp(0, _MCW_EM);  // every exception unmasked
  ASSERT_FALSE(FloatingPointExceptionsMasked());
  MaskFloatingPointExceptions();
  EXPECT_TRUE(FloatingPointExceptionsMasked());
  EXPECT_EQ(X87ControlWord() & 0x3F, 0x3F);    // IM DM ZM OM UM PM
  EXPECT_EQ(_mm_getcsr() & 0x1F80u, 0x1F80u);  // the same six in MXCSR
  volatile double zero = 0.0;
  volatile long double extendedZero = 0.0L;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(1.0L / extendedZero));
}

// long double is the x87's 80-bit extended type, and the unit computes with its full
// 64-bit mantissa (precision control 11), so the timer keeps its precision.
TEST(WindowsFloatingPoint, LongDoubleIsExtendedAtFullPrecision) {
  static_assert(std::numeric_limits<long double>::digits == 64);
  EXPECT_EQ((X87ControlWord() >> 8) & 3, 3);
  volatile long double one = 1.0L;
  volatile long double lastBit = std::numeric_limits<long double>::epsilon();
  EXPECT_NE(one + lastBit, one);
  volatile long double big = static_cast<long double>(std::int64_t{1} << 62);
  EXPECT_EQ((big + 1.0L) - big, 1.0L);  // 63 bits: beyond a double's 53
}

}  // namespace

}  // namespace VOK_Tests
