// SPDX-License-Identifier: BSD-3-Clause
#include "timing/VOK_Timer.h"

#include <cmath>
#include <utility>

#include "platform/VOK_PerformanceCounter.h"

std::unique_ptr<TVOK_TimerSystem> TimerSystem;

namespace {

// The count difference wraps like the counter's own 64-bit arithmetic instead of
// overflowing, so that even a counter jump across the whole range stays defined.
std::int64_t CountDifference(std::int64_t Current, std::int64_t Last) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(Current) - static_cast<std::uint64_t>(Last));
}

}  // namespace

TVOK_CounterSource PlatformCounterSource() {
  return TVOK_CounterSource{&ReadPerformanceCounter, PerformanceCounterFrequency()};
}

TVOK_Timer::TVOK_Timer() : TVOK_Timer(PlatformCounterSource()) {}

TVOK_Timer::TVOK_Timer(TVOK_CounterSource Source) {
  if (!Source.ReadCount) {
    Source = PlatformCounterSource();
  }
  FReadCount = std::move(Source.ReadCount);
  FFrequency = Source.Frequency;
  FLastCount = FReadCount();
  ResetFPS();
  FClampDelta = true;
}

void TVOK_Timer::Update() {
  MeasureDelta();
  ++FSlotFrames;
  FSlotTime += FDeltaTime;
  CloseDueSlots();
}

void TVOK_Timer::MeasureDelta() {
  const std::int64_t currentCount = FReadCount();
  const std::int64_t difference = CountDifference(currentCount, FLastCount);
  FDeltaTime = static_cast<long double>(difference) / static_cast<long double>(FFrequency);
  FLastCount = currentCount;
  if (FClampDelta && FDeltaTime > kClampLimit) {
    FDeltaTime = kClampLimit;
  }
}

// The update that closes a slot is counted in it; when one update spans several
// slot lengths, the further slots it closes receive no frames.
void TVOK_Timer::CloseDueSlots() {
  while (FSlotTime >= kSlotLength) {
    FSlotTime -= kSlotLength;
    for (std::size_t i = kHistoryLength - 1; i > 0; --i) {
      FFrameHistory[i] = FFrameHistory[i - 1];
    }
    FFrameHistory[0] = FSlotFrames;
    FSlotFrames = 0;
  }
}

void TVOK_Timer::ResetFPS() {
  FSlotFrames = 0;
  FSlotTime = 0.0L;
  FFrameHistory.fill(0);
}

// Older slots holding 0 count neither as time nor as frames, so a freshly reset
// meter extrapolates from the slots filled so far. The newest slot always counts.
std::int32_t TVOK_Timer::CalculateFPS(std::uint8_t& SlotCount) const {
  SlotCount = 1;
  std::uint32_t frameSum = 0;
  for (std::size_t i = 1; i < kHistoryLength; ++i) {
    frameSum += FFrameHistory[i];
    if (FFrameHistory[i] != 0) {
      ++SlotCount;
    }
  }
  frameSum += FFrameHistory[0];
  const long double countedSeconds = static_cast<long double>(SlotCount) / kFPSDivisor;
  const long double framesPerSecond = static_cast<long double>(frameSum) / countedSeconds;
  // llrint rounds in the current mode (to nearest, halves to even) and the 64-bit
  // result holds any value the sum can give; the narrowing to 32 bits wraps.
  return static_cast<std::int32_t>(std::llrint(framesPerSecond));
}

std::int32_t TVOK_Timer::FPS() const {
  std::uint8_t slotCount = 0;
  return CalculateFPS(slotCount);
}

TVOK_TimerSystem::TVOK_TimerSystem(TVOK_CounterSource Source) : TVOK_Timer(std::move(Source)) {}

void TVOK_TimerSystem::Update() {
  TVOK_Timer::Update();
  RunEventsPass();
}

TVOK_TimerEvent& TVOK_TimerSystem::AddEvent(long double Interval, TVOK_TimerEvent::TCallback Callback) {
  auto event = std::make_unique<TVOK_TimerEvent>();
  event->Interval = Interval;
  event->Callback = Callback;
  return *FEvents.emplace_back(std::move(event));
}

// The count is taken once, so events added by a callback wait for the next update.
// Records live on the heap, so a callback's record stays put when the list grows.
// An event fires at most once per pass, however many intervals the delta covers.
void TVOK_TimerSystem::RunEventsPass() {
  const std::size_t eventCount = FEvents.size();
  for (std::size_t i = 0; i < eventCount; ++i) {
    TVOK_TimerEvent& event = *FEvents[i];
    if (event.Elapsed == TVOK_TimerEvent::kIdle) {
      continue;
    }
    event.Elapsed += DeltaTime();
    if (event.Elapsed >= event.Interval) {
      event.Elapsed = TVOK_TimerEvent::kIdle;
      if (event.Callback != nullptr) {
        event.Callback(event);
      }
    }
  }
}

void VOK_Timer_Initialization() {
  if (!TimerSystem) {
    TimerSystem = std::make_unique<TVOK_TimerSystem>();
  }
}
