// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/timing/FakeCounter.h"
#include "timing/VOK_Timer.h"

namespace VOK_Tests {
namespace {

using THistory = TVOK_Timer::THistory;

constexpr std::int64_t kMillisecond = 1'000'000;
constexpr std::int64_t kSlotTicks = 100 * kMillisecond;  // 0.1 s at the nanosecond frequency
constexpr std::int64_t kSecond = kNanosecondFrequency;

class TimerTest : public ::testing::Test {
protected:
  void Step(std::int64_t Ticks) { VOK_Tests::Step(FTimer, FCounter, Ticks); }

  FakeCounter FCounter{12'345};
  TVOK_Timer FTimer{FCounter.Source()};
};

TEST_F(TimerTest, StartsFromTheCountAtConstructionWithAnEmptyMeter) {
  EXPECT_EQ(FTimer.Frequency(), kNanosecondFrequency);
  EXPECT_EQ(FTimer.LastCount(), 12'345);
  EXPECT_EQ(FTimer.DeltaTime(), 0.0L);
  EXPECT_TRUE(FTimer.ClampDelta());
  EXPECT_EQ(FTimer.SlotTime(), 0.0L);
  EXPECT_EQ(FTimer.SlotFrames(), 0u);
  EXPECT_EQ(FTimer.FrameHistory(), THistory{});
  std::uint8_t slotCount = 0;
  EXPECT_EQ(FTimer.CalculateFPS(slotCount), 0);
  EXPECT_EQ(slotCount, 1);
}

TEST(TimerConstants, SlotLengthIsTheExtendedValueNearestToATenthAndLiesAboveIt) {
  ASSERT_EQ(std::numeric_limits<long double>::digits, 64) << "needs 80-bit extended precision";
  // 0.1 lies in [2^-4, 2^-3), so its 64-bit mantissa is the constant scaled by 2^67.
  const long double scaled = std::ldexp(TVOK_Timer::kSlotLength, 67);
  ASSERT_EQ(scaled, std::floor(scaled));
  const auto mantissa = static_cast<unsigned __int128>(static_cast<std::uint64_t>(scaled));
  const unsigned __int128 tenTimes = mantissa * 10;
  const unsigned __int128 exact = static_cast<unsigned __int128>(1) << 67;
  EXPECT_GT(tenTimes, exact);       // above one tenth
  EXPECT_LT(tenTimes - exact, 5u);  // within half a unit of the last place
}

struct DeltaCase {
  const char* Name;
  std::int64_t Frequency;
  std::int64_t Ticks;
  long double Expected;
};

void PrintTo(const DeltaCase& Value, std::ostream* Out) { *Out << Value.Name; }

class TimerDeltaTest : public ::testing::TestWithParam<DeltaCase> {};

// Expectations are extended-precision quotients: a delta computed in double differs.
const DeltaCase kDeltaCases[] = {
    {"FiveSecondsClampToExactlyOne", kNanosecondFrequency, 5 * kSecond, 1.0L},
    {"ExactlyOneSecondStaysOne", kNanosecondFrequency, kSecond, 1.0L},
    {"JustOverOneSecondClamps", kNanosecondFrequency, kSecond + 1, 1.0L},
    {"JustUnderOneSecondIsKept", kNanosecondFrequency, kSecond - 1, 999'999'999.0L / 1e9L},
    {"PointThreeFiveSeconds", kNanosecondFrequency, 350 * kMillisecond, 3.5e8L / 1e9L},
    {"OneNanosecond", kNanosecondFrequency, 1, 1.0L / 1e9L},
    {"NoTicks", kNanosecondFrequency, 0, 0.0L},
    {"TenTicksPerSecondThreeTicks", 10, 3, 3.0L / 10.0L},
    {"OddFrequency", 3'579'545, 1'234'567, 1'234'567.0L / 3'579'545.0L},
};

TEST_P(TimerDeltaTest, MeasuresTheStepInExtendedPrecisionAndClampsAtOneSecond) {
  const DeltaCase& c = GetParam();
  FakeCounter counter(-7);
  TVOK_Timer timer(counter.Source(c.Frequency));
  Step(timer, counter, c.Ticks);
  EXPECT_EQ(timer.DeltaTime(), c.Expected);
  EXPECT_EQ(timer.LastCount(), -7 + c.Ticks);
}

INSTANTIATE_TEST_SUITE_P(Steps, TimerDeltaTest, ::testing::ValuesIn(kDeltaCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TimerTest, EachUpdateMeasuresFromThePreviousOne) {
  Step(300 * kMillisecond);
  Step(20 * kMillisecond);
  EXPECT_EQ(FTimer.DeltaTime(), 2e7L / 1e9L);
  Step(7 * kSecond);
  EXPECT_EQ(FTimer.DeltaTime(), 1.0L);
  Step(kMillisecond);
  EXPECT_EQ(FTimer.DeltaTime(), 1e6L / 1e9L);
}

TEST_F(TimerTest, ACounterJumpAcrossTheWholeRangeWrapsInsteadOfOverflowing) {
  FCounter.Set(std::numeric_limits<std::int64_t>::min());
  FTimer.Update();
  FCounter.Set(std::numeric_limits<std::int64_t>::max());
  FTimer.Update();
  // max - min wraps to -1 in 64-bit arithmetic.
  EXPECT_EQ(FTimer.DeltaTime(), -1.0L / 1e9L);
}

TEST_F(TimerTest, FPSIsZeroUntilTheFirstSlotClosesThenTenTimesItsUpdates) {
  for (int i = 0; i < 5; ++i) {
    Step(19 * kMillisecond);
    EXPECT_EQ(FTimer.FPS(), 0) << "update " << i + 1;
  }
  EXPECT_EQ(FTimer.SlotFrames(), 5u);
  Step(19 * kMillisecond);  // 114 ms: the sixth update closes the slot and is counted in it
  EXPECT_EQ(FTimer.FrameHistory()[0], 6u);
  EXPECT_EQ(FTimer.SlotFrames(), 0u);
  EXPECT_EQ(FTimer.FPS(), 60);
}

TEST_F(TimerTest, AnUpdateOfExactlyOneSlotLengthClosesItAndLeavesNoTime) {
  Step(kSlotTicks);
  EXPECT_EQ(FTimer.SlotTime(), 0.0L);
  EXPECT_EQ(FTimer.FrameHistory()[0], 1u);
}

TEST_F(TimerTest, AnUpdateSpanningSeveralSlotsCountsItsFramesInTheFirstOneClosed) {
  Step(kSlotTicks);  // history 1
  Step(0);
  Step(kSlotTicks);  // history 2, 1
  Step(0);
  Step(0);
  ASSERT_EQ(FTimer.SlotFrames(), 2u);
  ASSERT_EQ(FTimer.SlotTime(), 0.0L);

  Step(350 * kMillisecond);

  EXPECT_EQ(FTimer.FrameHistory(), (THistory{0, 0, 3, 2, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(FTimer.SlotFrames(), 0u);
  EXPECT_GT(FTimer.SlotTime(), 0.049L);
  EXPECT_LT(FTimer.SlotTime(), 0.051L);
}

TEST_F(TimerTest, HistoryDropsTheOldestSlot) {
  for (std::uint32_t frames = 1; frames <= 11; ++frames) {
    for (std::uint32_t i = 1; i < frames; ++i) {
      Step(0);
    }
    Step(kSlotTicks);
  }
  EXPECT_EQ(FTimer.FrameHistory(), (THistory{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

class TimerClampedSecondTest : public ::testing::TestWithParam<std::int64_t> {};

// Valgrind carries x87 arithmetic out in double precision, where the last bits that
// decide this case are lost; natively the 64-bit mantissa is always there.
bool ArithmeticCarriesExtendedPrecision() {
  volatile long double one = 1.0L;
  volatile long double lastBit = std::numeric_limits<long double>::epsilon();
  return one + lastBit != one;
}

// The stored slot length lies above one tenth, so ten of them exceed one second.
TEST_P(TimerClampedSecondTest, ClosesNineSlotsAndTheTenthAtTheNextUpdate) {
  if (!ArithmeticCarriesExtendedPrecision()) {
    GTEST_SKIP() << "extended-precision arithmetic is emulated in double precision here";
  }
  FakeCounter counter;
  TVOK_Timer timer(counter.Source());
  Step(timer, counter, GetParam());
  EXPECT_EQ(timer.DeltaTime(), 1.0L);
  EXPECT_EQ(timer.FrameHistory(), (THistory{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_LT(timer.SlotTime(), TVOK_Timer::kSlotLength);
  EXPECT_GT(timer.SlotTime(), 0.0999L);

  Step(timer, counter, kMillisecond);
  EXPECT_EQ(timer.FrameHistory(), (THistory{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_LT(timer.SlotTime(), 0.0011L);
}

INSTANTIATE_TEST_SUITE_P(Steps, TimerClampedSecondTest, ::testing::Values(kSecond, 5 * kSecond),
                         [](const auto& info) {
                           return "Step" + std::to_string(info.param / kSecond) + "Seconds";
                         });

TEST_F(TimerTest, ResetFPSEmptiesTheMeterButNotTheDeltaMeasurement) {
  Step(0);
  Step(kSlotTicks);
  Step(40 * kMillisecond);
  ASSERT_NE(FTimer.FPS(), 0);
  const std::int64_t lastCount = FTimer.LastCount();

  FTimer.ResetFPS();

  EXPECT_EQ(FTimer.FrameHistory(), THistory{});
  EXPECT_EQ(FTimer.SlotFrames(), 0u);
  EXPECT_EQ(FTimer.SlotTime(), 0.0L);
  EXPECT_EQ(FTimer.FPS(), 0);
  EXPECT_EQ(FTimer.LastCount(), lastCount);
  EXPECT_EQ(FTimer.DeltaTime(), 4e7L / 1e9L);
  EXPECT_TRUE(FTimer.ClampDelta());

  FCounter.Advance(70 * kMillisecond);
  FTimer.ResetFPS();  // between updates, as when a file is opened
  FTimer.Update();
  EXPECT_EQ(FTimer.DeltaTime(), 7e7L / 1e9L);
  EXPECT_EQ(FTimer.SlotTime(), 7e7L / 1e9L);
  EXPECT_EQ(FTimer.SlotFrames(), 1u);
}

// Drives the timer through whole updates until its history is Wanted (index 0 newest).
// A slot holding k frames takes k updates, the last closing it; a run of empty slots
// is made by letting that last update span them as well. Each closing update leaves
// about half a slot length behind, so no closing is near a boundary.
void FillHistory(TVOK_Timer& Timer, FakeCounter& Counter, const THistory& Wanted) {
  int index = static_cast<int>(Wanted.size()) - 1;
  while (index >= 0 && Wanted[index] == 0) {
    --index;  // older empty slots are what a fresh meter holds already
  }
  while (index >= 0) {
    int spanned = 1;
    while (index - spanned >= 0 && Wanted[index - spanned] == 0) {
      ++spanned;
    }
    // Spanning ten slots would take more than the clamp lets one update measure.
    ASSERT_LE(spanned, 9) << "history cannot be reached";
    for (std::uint32_t i = 1; i < Wanted[index]; ++i) {
      Step(Timer, Counter, 0);
    }
    const long double closingSeconds = spanned * 0.1L + 0.05L - Timer.SlotTime();
    Step(Timer, Counter, std::llround(closingSeconds * 1e9L));
    index -= spanned;
  }
  ASSERT_EQ(Timer.FrameHistory(), Wanted);
}

struct MeterCase {
  const char* Name;
  THistory History;
  std::int32_t Fps;
  std::uint8_t SlotCount;
};

const MeterCase kMeterCases[] = {
    {"Empty", {}, 0, 1},
    {"FirstSlotOfSix", {6}, 60, 1},
    {"SevenAndAHalfRoundsToEight", {0, 1, 1, 1}, 8, 4},          // 3 / 0.4
    {"TwelveAndAHalfRoundsToTwelve", {0, 1, 1, 3}, 12, 4},       // 5 / 0.4
    {"SeventeenAndAHalfRoundsToEighteen", {0, 2, 2, 3}, 18, 4},  // 7 / 0.4
    {"FullSecond", {7, 6, 6, 7, 6, 6, 7, 6, 6, 7}, 64, 10},
    {"EmptyNewestStillCounts", {0, 0, 5}, 25, 2},
    {"EmptyOlderSlotsCountNeitherTimeNorFrames", {2, 0, 4, 0, 0, 0, 0, 0, 0, 3}, 30, 3},
    {"OnlyAnOldSlotFilled", {0, 0, 0, 0, 0, 0, 0, 0, 9, 0}, 45, 2},
};

void PrintTo(const MeterCase& Value, std::ostream* Out) { *Out << Value.Name; }

class TimerMeterTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(TimerMeterTest, CountsUpdatesPerCountedSecondRoundingHalvesToEven) {
  const MeterCase& c = GetParam();
  FakeCounter counter;
  TVOK_Timer timer(counter.Source());
  FillHistory(timer, counter, c.History);
  std::uint8_t slotCount = 0;
  EXPECT_EQ(timer.CalculateFPS(slotCount), c.Fps);
  EXPECT_EQ(slotCount, c.SlotCount);
  EXPECT_EQ(timer.FPS(), c.Fps);
}

INSTANTIATE_TEST_SUITE_P(Histories, TimerMeterTest, ::testing::ValuesIn(kMeterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace VOK_Tests
