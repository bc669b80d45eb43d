// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Float-to-integer conversion with a result for every input. A plain cast is undefined
// for NaN, infinities and values outside the integer's range; frame rates and durations
// of broken files reach exactly those values (a rate of 0 gives an infinite duration).
//
// TruncateToInteger<Int>(Value): Value truncated toward zero when it fits in Int; NaN
// gives 0; values at or beyond the ends of Int's range (infinities included) give Int's
// minimum or maximum.

#include <cmath>
#include <limits>
#include <type_traits>

template <class Int>
constexpr Int TruncateToInteger(double Value) {
  static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
  // 2^digits, the first value above Int's maximum; exactly representable as a double.
  double limit = 1.0;
  for (int i = 0; i < std::numeric_limits<Int>::digits; ++i) {
    limit *= 2.0;
  }
  if (Value != Value) {
    return 0;
  }
  if (Value >= limit) {
    return std::numeric_limits<Int>::max();
  }
  if (Value <= -limit) {
    return std::numeric_limits<Int>::min();
  }
  return static_cast<Int>(Value);
}
