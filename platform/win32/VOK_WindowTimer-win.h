// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of a window timer on Win32: a timer of the form's window, known by an id
// unique in the application, set while it is enabled and has an interval.

#include <windows.h>

#include "platform/VOK_FormsRules.h"
#include "platform/win32/VOK_Native-win.h"

class TWin32WindowTimerNative final : public TWin32Native {
public:
  UINT_PTR TimerId = 0;
  unsigned Interval = kWindowTimerDefaultInterval;
  bool Enabled = true;

  // Sets the system's timer at the armed interval, or kills it.
  void Arm() const;
};

TWin32WindowTimerNative& VOK_TimerNative(const TVOK_WindowTimer& Timer);

// The id of the timer's WM_TIMER (for the tests, which kill it to see whether it is set).
UINT_PTR VOK_TimerId(const TVOK_WindowTimer& Timer);
