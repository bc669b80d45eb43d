// SPDX-License-Identifier: BSD-3-Clause
#include "timing/VOK_TimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/VOK_Numeric.h"

namespace {

// Milliseconds of a fraction (|Fraction| < 1): trunc(Fraction * 1000) with the product
// formed exactly, in integer arithmetic on the 53-bit mantissa, so it is never rounded up
// to the next integer before truncation, on any platform's long double.
std::int32_t FractionMilliseconds(double Fraction) {
  if (Fraction == 0.0) {
    return 0;
  }
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(Fraction), &exponent);  // [0.5, 1), exponent <= 0
  constexpr int kMantissaBits = std::numeric_limits<double>::digits;
  const auto significand = static_cast<std::uint64_t>(std::ldexp(mantissa, kMantissaBits));
  const std::uint64_t product = significand * 1000;  // below 2^63
  const int shift = kMantissaBits - exponent;        // |Fraction| = significand * 2^-shift
  const auto milliseconds = static_cast<std::int32_t>(shift >= 64 ? 0 : product >> shift);
  return Fraction < 0 ? -milliseconds : milliseconds;
}

std::int32_t SaturateTo32(std::int64_t Value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string TimeToText(double Seconds) {
  const std::int64_t whole = TruncateToInteger<std::int64_t>(Seconds);
  // Within 64 bits the whole part is exact, and so is the difference; beyond, there is no
  // fraction left to show.
  const bool fits = std::isfinite(Seconds) && std::fabs(Seconds) < 0x1p63;
  const std::int32_t milliseconds = fits ? FractionMilliseconds(Seconds - static_cast<double>(whole)) : 0;
  const std::int64_t minutes = whole / 60;
  const std::int64_t secs = whole - minutes * 60;
  return PadNumber(SaturateTo32(minutes), 2) + ":" + PadNumber(SaturateTo32(secs), 2) + ":" +
         PadNumber(milliseconds, 3);
}

std::string PadNumber(std::int32_t Value, std::uint8_t Digits) {
  std::string text = std::to_string(Value);
  if (text.size() < Digits) {
    text.insert(0, Digits - text.size(), '0');
  }
  return text;
}
