// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/SystemCounter.h"
#include "tests/timing/FakeCounter.h"
#include "timing/VOK_Timer.h"

namespace VOK_Tests {
namespace {

// Exercises a timer system that, on each update, measures time like the plain timer and then runs
// a pass over its events, with a fake counter supplying the ticks. An event is armed by writing a
// non-negative time to its Elapsed; it then gains every delta, and on reaching its interval goes
// back to -1 before its callback runs. Callbacks write to one process-wide log, which the fixture
// clears before each test and whose update number it raises before each step. The last test runs
// the global system on the platform's counter instead.
constexpr std::int64_t kMillisecond = 1'000'000;
constexpr std::int64_t kSecond = kNanosecondFrequency;

// Callbacks are plain procedures, so what they see is recorded here.
struct FiredCall {
  // Used only as an identity to compare with, so a record has to keep its address while further
  // events are added.
  const TVOK_TimerEvent* Event;
  int Update;               // the update during which the callback ran
  long double ElapsedSeen;  // the record's Elapsed when the callback was entered
};

struct CallbackLog {
  std::vector<FiredCall> Calls;
  int Update = 0;
  TVOK_TimerSystem* System = nullptr;
  TVOK_TimerEvent* Added = nullptr;

  // One log outlives all tests, because a plain function has no other way to reach the fixture.
  static CallbackLog& Instance() {
    static CallbackLog log;
    return log;
  }
};

void Record(TVOK_TimerEvent& Event) {
  CallbackLog& log = CallbackLog::Instance();
  log.Calls.push_back({&Event, log.Update, Event.Elapsed});
}

void RecordAndRearm(TVOK_TimerEvent& Event) {
  Record(Event);
  // This write survives only because the system sets Elapsed to -1 before the call; set
  // afterwards, it would disarm the event again.
  Event.Elapsed = 0.0L;
}

// Adds events while the pass runs (enough to move the list's storage), arms the
// first of them so that it would fire at once if the pass looked at it, then writes
// to its own record.
void RecordAndAddEvents(TVOK_TimerEvent& Event) {
  Record(Event);
  CallbackLog& log = CallbackLog::Instance();
  log.Added = &log.System->AddEvent(0.0L, &Record);
  log.Added->Elapsed = 0.0L;
  for (int i = 0; i < 100; ++i) {
    log.System->AddEvent(1.0L, &Record);
  }
  // Comes after the additions on purpose: if records moved with the list's storage, this reference
  // would dangle here.
  Event.Interval = 0.25L;
}

class TimerSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Drops calls, update number and pointers left by the previous test, whose system no longer
    // exists.
    CallbackLog::Instance() = CallbackLog{};
    CallbackLog::Instance().System = &FSystem;
  }

  void Step(std::int64_t Ticks) {
    // Raised before the update runs, so callbacks see the number of the current update, counted
    // from 1.
    ++CallbackLog::Instance().Update;
    VOK_Tests::Step(FSystem, FCounter, Ticks);
  }

  static const std::vector<FiredCall>& Calls() { return CallbackLog::Instance().Calls; }

  std::vector<int> UpdatesFired(const TVOK_TimerEvent& Event) const {
    std::vector<int> updates;
    for (const FiredCall& call : Calls()) {
      if (call.Event == &Event) {
        updates.push_back(call.Update);
      }
    }
    return updates;
  }

  FakeCounter FCounter;
  // Must stay below FCounter: members are built in declaration order, and this initializer already
  // uses the counter.
  TVOK_TimerSystem FSystem{FCounter.Source()};
};

TEST_F(TimerSystemTest, WithoutEventsMeasuresExactlyAsThePlainTimer) {
  FakeCounter plainCounter;
  TVOK_Timer plain(plainCounter.Source());
  // Mixes zero steps, steps over the one-second clamp and slot closings, so both timers pass
  // through each of these paths.
  const std::int64_t steps[] = {0, 30 * kMillisecond, 5 * kSecond, kSecond, 350 * kMillisecond, 0,
                                0, 99 * kMillisecond, kMillisecond};
  for (const std::int64_t ticks : steps) {
    Step(ticks);
    VOK_Tests::Step(plain, plainCounter, ticks);
    EXPECT_EQ(FSystem.DeltaTime(), plain.DeltaTime());
    EXPECT_EQ(FSystem.LastCount(), plain.LastCount());
    EXPECT_EQ(FSystem.SlotTime(), plain.SlotTime());
    EXPECT_EQ(FSystem.SlotFrames(), plain.SlotFrames());
    EXPECT_EQ(FSystem.FrameHistory(), plain.FrameHistory());
    EXPECT_EQ(FSystem.FPS(), plain.FPS());
  }
}

TEST_F(TimerSystemTest, AnAddedEventIsIdleUntilArmed) {
  TVOK_TimerEvent& event = FSystem.AddEvent(0.5L, &Record);
  EXPECT_EQ(event.Interval, 0.5L);
  EXPECT_EQ(event.Elapsed, -1.0L);
  EXPECT_EQ(event.Callback, &Record);
}

TEST_F(TimerSystemTest, AnIdleEventIsNeverChangedAndNeverFires) {
  // With interval 0 any armed time would be due at once, so only the idle value -1 holds this
  // event back.
  TVOK_TimerEvent& event = FSystem.AddEvent(0.0L, &Record);
  const std::int64_t steps[] = {0, kSecond, 5 * kSecond, 10 * kMillisecond};
  for (const std::int64_t ticks : steps) {
    Step(ticks);
    EXPECT_EQ(event.Elapsed, -1.0L);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TimerSystemTest, AnArmedEventAccumulatesTheClampedDeltas) {
  TVOK_TimerEvent& event = FSystem.AddEvent(100.0L, &Record);
  event.Elapsed = 0.0L;
  Step(300 * kMillisecond);
  EXPECT_EQ(event.Elapsed, 3e8L / 1e9L);
  Step(5 * kSecond);
  // The five-second step adds just 1.0, since events receive the clamped delta and not the raw
  // ticks.
  EXPECT_EQ(event.Elapsed, 3e8L / 1e9L + 1.0L);
}

struct FiringCase {
  const char* Name;
  long double Interval;
  std::vector<std::int64_t> Steps;
  std::vector<int> FiredAt;  // updates, counted from 1, during which the callback ran
};

// Lets GoogleTest show a failing case by its name rather than as a dump of the struct.
void PrintTo(const FiringCase& Value, std::ostream* Out) { *Out << Value.Name; }

// Adds only the parameter interface, because the fixture already derives from Test and
// TestWithParam would bring in a second copy of it.
class TimerEventFiringTest : public TimerSystemTest, public ::testing::WithParamInterface<FiringCase> {};

// In the first case the sums are 0.2, 0.4 and 0.6, so 0.5 is passed on update 3, and the fourth
// step shows that it stays idle. In the last, 3 s clamps to 1.0, ten intervals long, yet gives one
// call.
const FiringCase kFiringCases[] = {
    {"HalfSecondFiresOnTheThirdStepOfAFifth",
     0.5L,
     {200 * kMillisecond, 200 * kMillisecond, 200 * kMillisecond, 200 * kMillisecond},
     {3}},
    {"ClampedFiveSecondStepsFireTwoSecondsOnTheSecond", 2.0L, {5 * kSecond, 5 * kSecond, 5 * kSecond}, {2}},
    {"IntervalZeroFiresOnTheFirstUpdateEvenWithoutTime", 0.0L, {0, 0}, {1}},
    {"IntervalZeroFiresOnTheFirstUpdate", 0.0L, {10 * kMillisecond, 10 * kMillisecond}, {1}},
    {"ReachingTheIntervalExactlyFires", 1.0L, {kSecond}, {1}},
    {"JustShortOfTheIntervalWaits", 1.0L, {kSecond - 1, 1, 1}, {2}},
    {"OneDeltaOfManyIntervalsFiresOnce", 0.1L, {3 * kSecond, kSecond}, {1}},
};

TEST_P(TimerEventFiringTest, FiresOnceWhenTheArmedTimeReachesTheIntervalThenIdles) {
  const FiringCase& c = GetParam();
  TVOK_TimerEvent& event = FSystem.AddEvent(c.Interval, &Record);
  event.Elapsed = 0.0L;
  for (const std::int64_t ticks : c.Steps) {
    Step(ticks);
  }
  EXPECT_EQ(UpdatesFired(event), c.FiredAt);
  EXPECT_EQ(event.Elapsed, -1.0L);
  for (const FiredCall& call : Calls()) {
    EXPECT_EQ(call.ElapsedSeen, -1.0L) << "the event goes idle before its callback runs";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerEventFiringTest, ::testing::ValuesIn(kFiringCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TimerSystemTest, ACallbackThatWritesZeroRearmsItsEvent) {
  TVOK_TimerEvent& event = FSystem.AddEvent(0.5L, &RecordAndRearm);
  event.Elapsed = 0.0L;
  for (int i = 0; i < 7; ++i) {
    Step(200 * kMillisecond);
  }
  // The time restarts from zero at 0.6, so the next firing needs three more steps. Carrying the
  // overshoot of 0.1 over would bring it to about 0.5 on update 5 already.
  EXPECT_EQ(UpdatesFired(event), (std::vector<int>{3, 6}));
  EXPECT_EQ(event.Elapsed, 2e8L / 1e9L);
}

TEST_F(TimerSystemTest, EventsAreExaminedInTheOrderTheyWereAdded) {
  TVOK_TimerEvent& first = FSystem.AddEvent(0.0L, &Record);
  TVOK_TimerEvent& idle = FSystem.AddEvent(0.0L, &Record);
  TVOK_TimerEvent& third = FSystem.AddEvent(0.0L, &Record);
  // Armed in reverse, so the order of the calls can come only from the order of adding.
  third.Elapsed = 0.0L;
  first.Elapsed = 0.0L;
  Step(kMillisecond);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].Event, &first);
  EXPECT_EQ(Calls()[1].Event, &third);
  EXPECT_EQ(idle.Elapsed, -1.0L);
}

TEST_F(TimerSystemTest, AnEventAddedByACallbackWaitsForTheNextUpdate) {
  TVOK_TimerEvent& adder = FSystem.AddEvent(0.0L, &RecordAndAddEvents);
  adder.Elapsed = 0.0L;
  Step(kMillisecond);
  ASSERT_NE(CallbackLog::Instance().Added, nullptr);
  const TVOK_TimerEvent& added = *CallbackLog::Instance().Added;
  // The added event was already due during this pass, so an empty result shows that the pass did
  // not reach events appended while it ran.
  EXPECT_EQ(UpdatesFired(added), std::vector<int>{});
  EXPECT_EQ(adder.Interval, 0.25L);  // the callback's write to its record landed

  Step(kMillisecond);
  EXPECT_EQ(UpdatesFired(added), std::vector<int>{2});
  EXPECT_EQ(UpdatesFired(adder), std::vector<int>{1});
}

TEST_F(TimerSystemTest, AnEventWithoutCallbackGoesIdleWhenDue) {
  // A null callback is allowed: the event still runs out, at 0.2 against 0.1, and nothing is
  // called.
  TVOK_TimerEvent& event = FSystem.AddEvent(0.1L, nullptr);
  event.Elapsed = 0.0L;
  Step(200 * kMillisecond);
  EXPECT_EQ(event.Elapsed, -1.0L);
}

TEST_F(TimerSystemTest, UpdateThroughTheBaseClassRunsTheEvents) {
  TVOK_TimerEvent& event = FSystem.AddEvent(0.0L, &Record);
  event.Elapsed = 0.0L;
  TVOK_Timer& timer = FSystem;
  // Done by hand because this test calls Update itself instead of the fixture's Step. The counter
  // stands still, and a delta of 0 is enough for interval 0.
  ++CallbackLog::Instance().Update;
  timer.Update();
  EXPECT_EQ(UpdatesFired(event), std::vector<int>{1});
}

TEST(TimerSystemGlobal, InitializationCreatesTheSystemOnceOnThePlatformCounter) {
  VOK_Timer_Initialization();
  ASSERT_NE(TimerSystem, nullptr);
  const TVOK_TimerSystem* first = TimerSystem.get();
  EXPECT_EQ(TimerSystem->Frequency(), SystemCounterFrequency());
  EXPECT_EQ(TimerSystem->DeltaTime(), 0.0L);
  EXPECT_EQ(TimerSystem->FPS(), 0);

  VOK_Timer_Initialization();
  // A second initialization must keep the existing object, or pointers taken after the first would
  // dangle.
  EXPECT_EQ(TimerSystem.get(), first);

  // Real time cannot be predicted, so only bounds are checked: the count does not go back, and the
  // delta stays between 0 and the clamp.
  const std::int64_t before = TimerSystem->LastCount();
  TimerSystem->Update();
  EXPECT_GE(TimerSystem->LastCount(), before);
  EXPECT_GE(TimerSystem->DeltaTime(), 0.0L);
  EXPECT_LE(TimerSystem->DeltaTime(), 1.0L);
  TimerSystem->ResetFPS();
  EXPECT_EQ(TimerSystem->FPS(), 0);
}

}  // namespace
}  // namespace VOK_Tests
