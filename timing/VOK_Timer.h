// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The frame timer: the seconds between render ticks from the performance counter,
// a frames-per-second meter over the last second, and one-shot timed events.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// The timer's times are long doubles for the x87's 80-bit extended precision (a 64-bit
// mantissa), which both of our targets, x86-64 Linux and x86-64 Windows with mingw-w64, have.
static_assert(std::numeric_limits<long double>::digits >= 64, "the timer needs extended precision");

// Where a timer reads its counts from. The player uses the platform's performance
// counter; tests hand in exact counts so that every step is known to the tick.
struct TVOK_CounterSource {
  std::function<std::int64_t()> ReadCount;
  std::int64_t Frequency = 0;  // ticks per second of ReadCount
};

// The platform's performance counter as a counter source.
TVOK_CounterSource PlatformCounterSource();

class TVOK_Timer {
public:
  // Seconds per meter slot, the extended value nearest to one tenth (slightly above it).
  static constexpr long double kSlotLength = 0.1L;
  static constexpr std::size_t kHistoryLength = 10;
  // Longest step one update may report while ClampDelta is on.
  static constexpr long double kClampLimit = 1.0L;
  // Slots per counted second of the meter.
  static constexpr long double kFPSDivisor = 10.0L;

  using THistory = std::array<std::uint32_t, kHistoryLength>;

  TVOK_Timer();
  explicit TVOK_Timer(TVOK_CounterSource Source);
  virtual ~TVOK_Timer() = default;

  TVOK_Timer(const TVOK_Timer&) = delete;
  TVOK_Timer& operator=(const TVOK_Timer&) = delete;

  // Measures the seconds since the previous update and feeds the meter.
  virtual void Update();

  // Empties the meter; the next Update still measures from the previous one.
  void ResetFPS();
  // Updates per counted second; SlotCount receives the slots counted (1 to 10).
  std::int32_t CalculateFPS(std::uint8_t& SlotCount) const;
  std::int32_t FPS() const;

  std::int64_t Frequency() const { return FFrequency; }
  std::int64_t LastCount() const { return FLastCount; }
  long double DeltaTime() const { return FDeltaTime; }
  long double SlotTime() const { return FSlotTime; }
  std::uint32_t SlotFrames() const { return FSlotFrames; }
  // Index 0 is the newest closed slot, index 9 the oldest.
  const THistory& FrameHistory() const { return FFrameHistory; }
  bool ClampDelta() const { return FClampDelta; }

private:
  void MeasureDelta();
  void CloseDueSlots();

  std::function<std::int64_t()> FReadCount;
  std::int64_t FFrequency = 0;
  std::int64_t FLastCount = 0;
  long double FDeltaTime = 0.0L;
  long double FSlotTime = 0.0L;
  std::uint32_t FSlotFrames = 0;
  THistory FFrameHistory{};
  bool FClampDelta = false;
};

// A one-shot timed event. Elapsed is exactly -1 while the event is idle; writing any
// other value (usually 0) arms it. When the armed time reaches Interval the event
// goes idle and then Callback runs, so a callback that writes 0 into Elapsed re-arms it.
struct TVOK_TimerEvent {
  using TCallback = void (*)(TVOK_TimerEvent& Event);

  static constexpr long double kIdle = -1.0L;

  long double Interval = 0.0L;
  long double Elapsed = kIdle;
  TCallback Callback = nullptr;
};

// The frame timer with a list of timed events, examined after every update.
class TVOK_TimerSystem : public TVOK_Timer {
public:
  TVOK_TimerSystem() = default;
  explicit TVOK_TimerSystem(TVOK_CounterSource Source);

  void Update() override;

  // Adds an idle event owned by the system; the record stays valid and listed until
  // the system is destroyed. Safe to call from a callback: the new record is first
  // examined by the next update.
  TVOK_TimerEvent& AddEvent(long double Interval, TVOK_TimerEvent::TCallback Callback);

private:
  void RunEventsPass();

  std::vector<std::unique_ptr<TVOK_TimerEvent>> FEvents;
};

// The program's frame timer; created by VOK_Timer_Initialization and kept until exit.
extern std::unique_ptr<TVOK_TimerSystem> TimerSystem;

// Unit start-up: creates TimerSystem. A second call keeps the existing one.
void VOK_Timer_Initialization();
