// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A counter source whose count moves only when a test says so.

#include <cstdint>

#include "timing/VOK_Timer.h"

namespace VOK_Tests {

constexpr std::int64_t kNanosecondFrequency = 1'000'000'000;

class FakeCounter {
public:
  explicit FakeCounter(std::int64_t StartCount = 0) : FCount(StartCount) {}

  TVOK_CounterSource Source(std::int64_t Frequency = kNanosecondFrequency) {
    return TVOK_CounterSource{[this] { return FCount; }, Frequency};
  }

  void Advance(std::int64_t Ticks) { FCount += Ticks; }
  void Set(std::int64_t Count) { FCount = Count; }
  std::int64_t Count() const { return FCount; }

private:
  std::int64_t FCount;
};

// Moves the counter by Ticks and updates the timer once.
inline void Step(TVOK_Timer& Timer, FakeCounter& Counter, std::int64_t Ticks) {
  Counter.Advance(Ticks);
  Timer.Update();
}

}  // namespace VOK_Tests
