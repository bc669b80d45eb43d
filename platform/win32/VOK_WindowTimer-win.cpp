// SPDX-License-Identifier: BSD-3-Clause
// Window timers on Win32: each a timer of the application's message pump on its owner's
// window.
#include "platform/win32/VOK_WindowTimer-win.h"

#include <memory>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Application-win.h"

namespace VOK_Win32 {

TWin32WindowTimerNative::TWin32WindowTimerNative(TVOK_WindowTimer& Timer, TMessageLoop& Loop, HWND Owner)
    : TLoopTimer(Loop, Owner), FTimer(Timer) {}

void TWin32WindowTimerNative::Fired() {
  if (Application != nullptr) {
    Application->DispatchTimer(FTimer.OnTimer, &FTimer);
  }
}

}  // namespace VOK_Win32

VOK_Win32::TWin32WindowTimerNative& VOK_TimerNative(const TVOK_WindowTimer& Timer) {
  return static_cast<VOK_Win32::TWin32WindowTimerNative&>(Timer.Native());
}

UINT_PTR VOK_TimerId(const TVOK_WindowTimer& Timer) { return VOK_TimerNative(Timer).Id(); }

bool VOK_HighResolutionTimerWaits() { return VOK_Win32::ApplicationLoop().HighResolutionWaits(); }

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner)
    : FNative(std::make_unique<VOK_Win32::TWin32WindowTimerNative>(*this, VOK_Win32::ApplicationLoop(),
                                                                   VOK_WindowHandle(Owner))) {}

TVOK_WindowTimer::~TVOK_WindowTimer() = default;

unsigned TVOK_WindowTimer::Interval() const { return VOK_TimerNative(*this).Interval(); }

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) { VOK_TimerNative(*this).SetInterval(Milliseconds); }

bool TVOK_WindowTimer::Enabled() const { return VOK_TimerNative(*this).Enabled(); }

void TVOK_WindowTimer::SetEnabled(bool Enabled) { VOK_TimerNative(*this).SetEnabled(Enabled); }
