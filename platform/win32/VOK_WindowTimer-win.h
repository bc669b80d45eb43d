// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of a window timer on Win32. Its firings come from the class library's own
// message loops, which wait on a high-resolution waitable timer for the earliest timer
// due; behind the system's modal loops (an open menu, the open dialog, moving or sizing a
// window), which wait for nothing of ours, a system timer of the form's window, known by
// an id unique in the application, carries them at the system's coarser rate. Either way
// a timer fires only once its due time has come, so the two never add up.

#include <windows.h>

#include <cstdint>

#include "platform/VOK_FormsRules.h"
#include "platform/win32/VOK_Native-win.h"

class TWin32WindowTimerNative final : public TWin32Native {
public:
  UINT_PTR TimerId = 0;
  unsigned Interval = kWindowTimerDefaultInterval;
  bool Enabled = true;
  // The performance count the timer fires at next; 0 while it is not armed.
  std::int64_t Due = 0;

  // Arms the timer from now at the armed interval, with the system's timer beside it, or
  // stops both.
  void Arm();
};

TWin32WindowTimerNative& VOK_TimerNative(const TVOK_WindowTimer& Timer);

// The id of the timer's WM_TIMER (for the tests, which kill it to see whether it is set).
UINT_PTR VOK_TimerId(const TVOK_WindowTimer& Timer);

// Fires the timer if its due time has come, and sets the next one a whole number of
// intervals later.
void VOK_FireTimerIfDue(TVOK_WindowTimer& Timer);
// Fires every timer that is due, as a message loop does between two messages.
void VOK_FireDueTimers();
// Waits until the thread's queue has a message or the earliest armed timer is due.
void VOK_WaitForMessageOrTimer();
// Whether the waits come from a high-resolution waitable timer; where the system offers
// none, from a plain one, as fine as the system's timer resolution.
bool VOK_HighResolutionTimerWaits();
