// SPDX-License-Identifier: BSD-3-Clause
// Window timers on Win32: SetTimer on the form's window, whose WM_TIMER the form hands
// to the timer's OnTimer.
#include "platform/win32/VOK_WindowTimer-win.h"

#include <memory>

#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Form-win.h"

// SetTimer with an id already set on the window replaces that timer, so arming again needs no
// KillTimer first, but it restarts the countdown. An armed interval of 0 kills the timer even
// while it is enabled.
void TWin32WindowTimerNative::Arm() const {
  if (Form == nullptr) {
    return;
  }
  const unsigned armed = ArmedTimerInterval(Interval);
  if (Enabled && armed > 0) {
    SetTimer(Form->Handle, TimerId, armed, nullptr);
  } else {
    KillTimer(Form->Handle, TimerId);
  }
}

TWin32WindowTimerNative& VOK_TimerNative(const TVOK_WindowTimer& Timer) {
  return static_cast<TWin32WindowTimerNative&>(Timer.Native());
}

UINT_PTR VOK_TimerId(const TVOK_WindowTimer& Timer) { return VOK_TimerNative(Timer).TimerId; }

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner) : FNative(std::make_unique<TWin32WindowTimerNative>()) {
  TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  native.Form = &VOK_FormNative(Owner);
  // The form keeps its timers by id, so each takes a fresh number from the application's counter.
  native.TimerId = application != nullptr ? application->NextTimerId++ : 1;
  native.Form->Timers[native.TimerId] = this;
  native.Arm();
}

TVOK_WindowTimer::~TVOK_WindowTimer() {
  const TWin32WindowTimerNative& native = VOK_TimerNative(*this);
  if (native.Form != nullptr) {
    KillTimer(native.Form->Handle, native.TimerId);
    // The form's map holds a plain pointer to this timer, so the entry has to go before the object
    // does.
    native.Form->Timers.erase(native.TimerId);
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
  // Enabling a timer that is already enabled must not reach Arm, which would start its running
  // interval over.
  if (native.Enabled != Enabled) {
    native.Enabled = Enabled;
    native.Arm();
  }
}
