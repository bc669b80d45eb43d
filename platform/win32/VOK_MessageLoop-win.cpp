// SPDX-License-Identifier: BSD-3-Clause
// The message pump on Win32: the due timers fired between messages, the messages handed
// on (through the dialog manager for a form that asks for it), and the wait for the next
// message or the earliest due time on a waitable timer.
#include "platform/win32/VOK_MessageLoop-win.h"

#include <algorithm>

#include "platform/VOK_Forms.h"
#include "platform/VOK_PerformanceCounter.h"
#include "platform/win32/VOK_Native-win.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace VOK_Win32 {

namespace {

std::int64_t IntervalCounts(unsigned Milliseconds) {
  return std::max<std::int64_t>(1, PerformanceCounterFrequency() * Milliseconds / 1000);
}

// Hands one message of the thread's queue on: through the dialog manager where the form
// it is for asks for it, else translated and dispatched.
void DispatchQueued(MSG& Message) {
  if (Message.hwnd != nullptr) {
    TWin32ControlNative* form = NativeOfWindow(GetAncestor(Message.hwnd, GA_ROOT));
    if (form != nullptr && form->DialogMessage(Message)) {
      return;
    }
  }
  TranslateMessage(&Message);
  DispatchMessageA(&Message);
}

}  // namespace

// ----- Timers

TLoopTimer::TLoopTimer(TMessageLoop& Loop, const TWin32ControlNative& Owner)
    : FLoop(&Loop), FOwner(&Owner), FId(Loop.FNextTimerId++) {
  Loop.FTimers[FId] = this;
}

// A timer that outlives the application's pump has nothing left to leave.
TLoopTimer::~TLoopTimer() {
  if (FLoop == nullptr) {
    return;
  }
  Disarm();
  FLoop->FTimers.erase(FId);
}

HWND TLoopTimer::OwnerWindow() const { return FOwner != nullptr ? FOwner->Handle : nullptr; }

void TLoopTimer::Arm(unsigned Milliseconds) {
  FIntervalCounts = IntervalCounts(Milliseconds);
  const HWND owner = OwnerWindow();
  if (owner == nullptr) {
    FDue = 0;
    return;
  }
  FDue = ReadPerformanceCounter() + FIntervalCounts;
  SetTimer(owner, FId, SystemTimerInterval(Milliseconds), nullptr);
}

void TLoopTimer::Disarm() {
  FDue = 0;
  if (const HWND owner = OwnerWindow()) {
    KillTimer(owner, FId);
  }
}

void TLoopTimer::FireIfDue() {
  const std::int64_t now = ReadPerformanceCounter();
  if (FDue == 0 || now < FDue || OwnerWindow() == nullptr) {
    return;
  }
  // The next firing keeps to the timer's own beat; one that fell behind by more than an
  // interval starts the beat again from now rather than firing the missed ones at once.
  FDue += FIntervalCounts;
  if (FDue <= now) {
    FDue = now + FIntervalCounts;
  }
  Fired();
}

// The timers that are left forget the pump.
TMessageLoop::~TMessageLoop() {
  for (auto& [id, timer] : FTimers) {
    timer->FLoop = nullptr;
    timer->FOwner = nullptr;
  }
  if (FTickTimer != nullptr) {
    CloseHandle(FTickTimer);
  }
}

void TMessageLoop::TimerMessage(HWND Window, UINT_PTR Id) {
  const auto timer = FTimers.find(Id);
  if (timer != FTimers.end() && timer->second->OwnerWindow() == Window) {
    timer->second->FireIfDue();
  }
}

void TMessageLoop::ForgetOwner(const TWin32ControlNative& Owner) {
  for (auto& [id, timer] : FTimers) {
    if (timer->FOwner == &Owner) {
      timer->Disarm();
      timer->FOwner = nullptr;
    }
  }
}

// A handler may make or end timers: the next one is looked up after each firing, by the
// id of the one before, so that no copy of the list is made between two messages.
void TMessageLoop::FireDueTimers() {
  for (auto timer = FTimers.begin(); timer != FTimers.end();) {
    const UINT_PTR id = timer->first;
    timer->second->FireIfDue();
    timer = FTimers.upper_bound(id);
  }
}

std::int64_t TMessageLoop::EarliestDue() const {
  std::int64_t earliest = 0;
  for (const auto& [id, timer] : FTimers) {
    const std::int64_t due = timer->FDue;
    if (due != 0 && (earliest == 0 || due < earliest)) {
      earliest = due;
    }
  }
  return earliest;
}

// Made at the first wait: high-resolution where the system has such timers (Windows 10
// 1803 on), else a plain one.
HANDLE TMessageLoop::TickTimer() {
  if (FTickTimer == nullptr) {
    FTickTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    FTickTimerHighResolution = FTickTimer != nullptr;
    if (FTickTimer == nullptr) {
      FTickTimer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
  }
  return FTickTimer;
}

bool TMessageLoop::HighResolutionWaits() { return TickTimer() != nullptr && FTickTimerHighResolution; }

void TMessageLoop::WaitForMessageOrTimer() {
  const std::int64_t due = EarliestDue();
  if (due == 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return;
  }
  const std::int64_t left = due - ReadPerformanceCounter();
  if (left <= 0) {
    return;
  }
  HANDLE timer = TickTimer();
  // Relative due times are negative, in units of 100 ns.
  LARGE_INTEGER relative{};
  relative.QuadPart = -std::max<std::int64_t>(1, left * 10'000'000 / PerformanceCounterFrequency());
  if (timer == nullptr || SetWaitableTimer(timer, &relative, 0, nullptr, nullptr, FALSE) == FALSE) {
    const auto milliseconds =
        static_cast<DWORD>(std::max<std::int64_t>(1, left * 1000 / PerformanceCounterFrequency()));
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return;
  }
  MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// ----- The pump

// The timers that are due fire first, so that however many messages come they fire on
// time between them.
bool TMessageLoop::HandleNextMessage() {
  FireDueTimers();
  MSG message{};
  if (FTerminated || !PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  }
  if (message.message == WM_QUIT) {
    FTerminated = true;
    FExitCode = static_cast<int>(message.wParam);
  } else {
    DispatchQueued(message);
  }
  return true;
}

void TMessageLoop::PumpUntil(const std::function<bool()>& Done, TIdle Idle) {
  while (!FTerminated && !Done()) {
    if (!HandleNextMessage()) {
      if (Idle == TIdle::Return) {
        return;
      }
      WaitForMessageOrTimer();
    }
  }
}

}  // namespace VOK_Win32
