// SPDX-License-Identifier: BSD-3-Clause
// Window timers on Win32: each a timer of the application's message pump on its owner's
// window.
#include "platform/win32/VOK_WindowTimer-win.h"

#include <memory>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Application-win.h"

namespace VOK_Win32 {

TWin32WindowTimerNative::TWin32WindowTimerNative(TMessageLoop& Loop, const TWin32ControlNative& Owner)
    : TLoopTimer(Loop, Owner) {}

TWin32WindowTimerNative::~TWin32WindowTimerNative() = default;

void TWin32WindowTimerNative::Fired() {
  // A tick that comes with no timer bound, or with no application, is dropped. OnTimer is run
  // through the application and not called from here.
  TVOK_WindowTimer* timer = BoundTimer();
  if (Application != nullptr && timer != nullptr) {
    Application->DispatchTimer(timer->OnTimer, timer);
  }
}

}  // namespace VOK_Win32

std::unique_ptr<TVOK_WindowTimerNative> VOK_MakeWindowTimerNative(TVOK_Form& Owner) {
  // The application's loop and the form's window part are both passed by reference, so they must
  // exist before the timer is made.
  return std::make_unique<VOK_Win32::TWin32WindowTimerNative>(VOK_ApplicationLoop(), VOK_Win32::WindowOf(Owner));
}

// Goes from the timer through its native to the Win32 part, so Timer must already have its native.
VOK_Win32::TLoopTimer& VOK_LoopTimer(TVOK_WindowTimer& Timer) { return *Timer.Native().Platform().Timer(); }

const VOK_Win32::TLoopTimer& VOK_LoopTimer(const TVOK_WindowTimer& Timer) {
  return *Timer.Native().Platform().Timer();
}
