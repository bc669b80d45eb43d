// SPDX-License-Identifier: BSD-3-Clause
// Window timers on Win32: due times on the performance counter, fired between messages by
// the class library's message loops, which wait on a waitable timer for the earliest; and a
// SetTimer on the form's window, whose WM_TIMER fires them behind the system's modal loops.
#include "platform/win32/VOK_WindowTimer-win.h"

#include <algorithm>
#include <memory>

#include "platform/VOK_PerformanceCounter.h"
#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Form-win.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

std::int64_t IntervalCounts(unsigned Milliseconds) {
  return std::max<std::int64_t>(1, PerformanceCounterFrequency() * Milliseconds / 1000);
}

// The waitable timer of the application's loops, made at the first wait: high-resolution
// where the system has such timers (Windows 10 1803 on), else a plain one.
HANDLE TickTimer(TVOK_Application::TNative& Application) {
  if (Application.TickTimer == nullptr) {
    Application.TickTimer =
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    Application.TickTimerHighResolution = Application.TickTimer != nullptr;
    if (Application.TickTimer == nullptr) {
      Application.TickTimer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
  }
  return Application.TickTimer;
}

// The earliest due time of the armed timers; 0 when none is armed.
std::int64_t EarliestDue(const TVOK_Application::TNative& Application) {
  std::int64_t earliest = 0;
  for (const auto& [id, timer] : Application.Timers) {
    const std::int64_t due = VOK_TimerNative(*timer).Due;
    if (due != 0 && (earliest == 0 || due < earliest)) {
      earliest = due;
    }
  }
  return earliest;
}

}  // namespace

void TWin32WindowTimerNative::Arm() {
  const unsigned armed = ArmedTimerInterval(Interval);
  Due = Enabled && armed > 0 ? ReadPerformanceCounter() + IntervalCounts(armed) : 0;
  if (Form == nullptr) {
    return;
  }
  if (Due != 0) {
    SetTimer(Form->Handle, TimerId, SystemTimerInterval(Interval), nullptr);
  } else {
    KillTimer(Form->Handle, TimerId);
  }
}

TWin32WindowTimerNative& VOK_TimerNative(const TVOK_WindowTimer& Timer) {
  return static_cast<TWin32WindowTimerNative&>(Timer.Native());
}

UINT_PTR VOK_TimerId(const TVOK_WindowTimer& Timer) { return VOK_TimerNative(Timer).TimerId; }

void VOK_FireTimerIfDue(TVOK_WindowTimer& Timer) {
  TWin32WindowTimerNative& native = VOK_TimerNative(Timer);
  const std::int64_t now = ReadPerformanceCounter();
  if (native.Due == 0 || now < native.Due || native.Form == nullptr || Application == nullptr) {
    return;
  }
  // The next firing keeps to the timer's own beat; one that fell behind by more than an
  // interval starts the beat again from now rather than firing the missed ones at once.
  const std::int64_t interval = IntervalCounts(ArmedTimerInterval(native.Interval));
  native.Due += interval;
  if (native.Due <= now) {
    native.Due = now + interval;
  }
  Application->DispatchTimer(Timer.OnTimer, &Timer);
}

void VOK_FireDueTimers() {
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  if (application == nullptr) {
    return;
  }
  // A handler may make or end timers: the next one is looked up after each firing, by the
  // id of the one before, so that no copy of the list is made between two messages.
  for (auto timer = application->Timers.begin(); timer != application->Timers.end();) {
    const UINT_PTR id = timer->first;
    VOK_FireTimerIfDue(*timer->second);
    timer = application->Timers.upper_bound(id);
  }
}

void VOK_WaitForMessageOrTimer() {
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  const std::int64_t due = application != nullptr ? EarliestDue(*application) : 0;
  if (due == 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return;
  }
  const std::int64_t left = due - ReadPerformanceCounter();
  if (left <= 0) {
    return;
  }
  HANDLE timer = TickTimer(*application);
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

bool VOK_HighResolutionTimerWaits() {
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  return application != nullptr && TickTimer(*application) != nullptr && application->TickTimerHighResolution;
}

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner) : FNative(std::make_unique<TWin32WindowTimerNative>()) {
  TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  native.Form = &VOK_FormNative(Owner);
  native.TimerId = application != nullptr ? application->NextTimerId++ : 1;
  native.Form->Timers[native.TimerId] = this;
  if (application != nullptr) {
    application->Timers[native.TimerId] = this;
  }
  native.Arm();
}

TVOK_WindowTimer::~TVOK_WindowTimer() {
  const TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  if (native.Form != nullptr) {
    KillTimer(native.Form->Handle, native.TimerId);
    native.Form->Timers.erase(native.TimerId);
  }
  if (TVOK_Application::TNative* application = VOK_ApplicationNative()) {
    application->Timers.erase(native.TimerId);
  }
}

unsigned TVOK_WindowTimer::Interval() const { return VOK_TimerNative(*this).Interval; }

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) {
  TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  native.Interval = Milliseconds;
  native.Arm();
}

bool TVOK_WindowTimer::Enabled() const { return VOK_TimerNative(*this).Enabled; }

void TVOK_WindowTimer::SetEnabled(bool Enabled) {
  TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  if (native.Enabled != Enabled) {
    native.Enabled = Enabled;
    native.Arm();
  }
}
