// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "timing/VOK_TimeText.h"

namespace VOK_Tests {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TimeCase {
  double Seconds;
  const char* Text;
};

TEST(TimeToTextTest, MinutesSecondsAndTruncatedMilliseconds) {
  const TimeCase cases[] = {
      {0.0, "00:00:000"},
      {83.5, "01:23:500"},
      {2.9990234375, "00:02:999"},
      {0.3, "00:00:299"},  // the double nearest to 0.3 lies just below it
      {599.75, "09:59:750"},
      {100 * 60 + 0.25, "100:00:250"},
      {9.0 / 30.0, "00:00:299"},
      {150.0 / 25.0, "00:06:000"},
      {299.0 / 29.97, "00:09:976"},
      {std::nextafter(1.0, 0.0), "00:00:999"},
      {std::nextafter(7.0, 0.0), "00:06:999"},
      {3600.0, "60:00:000"},
      {1e-300, "00:00:000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeToText(c.Seconds), c.Text) << c.Seconds;
  }
}

TEST(TimeToTextTest, FractionDigitsNeverRoundUp) {
  // Just below each whole number of milliseconds: a product rounded to a double would
  // reach the next millisecond, the exact product must not.
  for (int ms = 1; ms < 1000; ++ms) {
    const double below = std::nextafter(ms / 1000.0, 0.0);
    ASSERT_EQ(TimeToText(below), "00:00:" + PadNumber(ms - 1, 3)) << ms;
  }
}

TEST(TimeToTextTest, NegativeAndOutOfRangeTimesHaveDefinedTexts) {
  const TimeCase cases[] = {
      {-1.5, "00:-1:-500"},  // each field truncated toward zero
      {-61.25, "-1:-1:-250"},
      {kNaN, "00:00:000"},
      // Minutes beyond 32 bits saturate; 2^51 + 0.5 still has its fraction.
      {0x1p51 + 0.5, "2147483647:08:500"},
      {kInf, "2147483647:07:000"},    // whole part saturated to 2^63 - 1
      {-kInf, "-2147483648:-8:000"},  // and to -2^63
      {1e300, "2147483647:07:000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeToText(c.Seconds), c.Text) << c.Seconds;
  }
}

TEST(PadNumberTest, ZerosInFrontUpToTheWidth) {
  const struct {
    std::int32_t Value;
    std::uint8_t Digits;
    const char* Text;
  } cases[] = {
      {5, 2, "05"},
      {0, 3, "000"},
      {123, 2, "123"},
      {59, 2, "59"},
      {7, 0, "7"},
      {-5, 3, "0-5"},
      {-5, 2, "-5"},
      {-50, 2, "-50"},
      {42, 6, "000042"},
      {std::numeric_limits<std::int32_t>::min(), 12, "0-2147483648"},
      {std::numeric_limits<std::int32_t>::max(), 255, nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = PadNumber(c.Value, c.Digits);
    if (c.Text != nullptr) {
      EXPECT_EQ(text, c.Text) << c.Value;
    } else {
      EXPECT_EQ(text, std::string(245, '0') + "2147483647");
    }
  }
}

}  // namespace
}  // namespace VOK_Tests
