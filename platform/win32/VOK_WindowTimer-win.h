// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of a window timer on Win32: a timer of the message pump
// (VOK_MessageLoop-win.h) on its owner form's window, which fires the timer's OnTimer.

#include "platform/win32/VOK_MessageLoop-win.h"
#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

class TWin32WindowTimerNative final : public TVOK_PlatformKind<TVOK_WindowTimerNative>, public TLoopTimer {
public:
  TWin32WindowTimerNative(TMessageLoop& Loop, const TWin32ControlNative& Owner);
  ~TWin32WindowTimerNative() override;

  TLoopTimer* Timer() override { return this; }
  const TLoopTimer* Timer() const override { return this; }
  void Run(unsigned Milliseconds) override { Arm(Milliseconds); }
  void Stop() override { Disarm(); }

private:
  void Fired() override;
};

}  // namespace VOK_Win32

// The timer of the message pump behind a window timer, for the tests: its due time, and
// the id of its WM_TIMER, which they kill to see whether it is set.
VOK_Win32::TLoopTimer& VOK_LoopTimer(TVOK_WindowTimer& Timer);
const VOK_Win32::TLoopTimer& VOK_LoopTimer(const TVOK_WindowTimer& Timer);
