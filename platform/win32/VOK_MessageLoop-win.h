// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The class library's one message pump on Win32, which the application's loop, its
// ProcessMessages and a form's modal loop all run, and the window timers it fires. A timer
// is due on the performance counter; the pump fires each one between two messages once it
// is due and waits for the next message or the earliest due time on a waitable timer
// (high-resolution where the system has one). Behind the system's modal loops (an open
// menu, the open dialog, moving or sizing a window), which wait for nothing of ours, a
// system timer of the owner's window, known by an id unique in the application, carries
// the firings at the system's coarser rate. Either way a timer fires only once its due time
// has come, so the two never add up. A timer reads its owner's window each time it uses it,
// and stops for good once that window or its owner goes.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>

namespace VOK_Win32 {

class TWin32ControlNative;

// A window timer as the pump keeps it.
class TLoopTimer {
public:
  TLoopTimer(const TLoopTimer&) = delete;
  TLoopTimer& operator=(const TLoopTimer&) = delete;

  // Arms the timer to fire every Milliseconds from now, an interval ArmedTimerInterval
  // has made, with the system's timer beside it at SystemTimerInterval; Disarm stops both.
  // A timer whose owner has no window left is not armed.
  void Arm(unsigned Milliseconds);
  void Disarm();
  // The performance count the timer fires at next; 0 while it is not armed.
  std::int64_t Due() const { return FDue; }
  void SetDue(std::int64_t Due) { FDue = Due; }
  // The id of its system timer on the owner's window.
  UINT_PTR Id() const { return FId; }

protected:
  // Registers the timer with the pump, on the window of Owner (a form's window part), not
  // armed.
  TLoopTimer(class TMessageLoop& Loop, const TWin32ControlNative& Owner);
  ~TLoopTimer();
  // Its firing, through the application's handler policy.
  virtual void Fired() = 0;

private:
  friend class TMessageLoop;
  // Fires the timer if its due time has come, and sets the next one a whole number of
  // intervals later.
  void FireIfDue();
  // The owner's window as it is now, or none.
  HWND OwnerWindow() const;

  // The pump and the owner, each none once it has gone.
  TMessageLoop* FLoop;
  const TWin32ControlNative* FOwner;
  UINT_PTR FId = 0;
  // The interval in performance counts, reckoned once as the timer is armed.
  std::int64_t FIntervalCounts = 0;
  std::int64_t FDue = 0;
};

class TMessageLoop {
public:
  TMessageLoop() = default;
  ~TMessageLoop();
  TMessageLoop(const TMessageLoop&) = delete;
  TMessageLoop& operator=(const TMessageLoop&) = delete;

  // What the pump does when the queue is empty and Done does not hold yet: waits for a
  // message or the earliest timer due, or returns.
  enum class TIdle { Wait, Return };
  // Fires the timers due and hands on the messages of the thread's queue, one at a time,
  // until Done holds, the program is asked to end (WM_QUIT), or, with TIdle::Return, the
  // queue is empty.
  void PumpUntil(const std::function<bool()>& Done, TIdle Idle);
  // The exit code the last WM_QUIT carried; Restart forgets that it came, as a message
  // loop that returns.
  int ExitCode() const { return FExitCode; }
  void Restart() { FTerminated = false; }

  // A WM_TIMER of the system timer Id on Window: behind a modal loop of the system. In the
  // pump the timer has fired at its due time already and is not due again yet.
  void TimerMessage(HWND Window, UINT_PTR Id);
  // Owner's window is being destroyed, or Owner goes: its timers stop and forget it, and
  // run no more.
  void ForgetOwner(const TWin32ControlNative& Owner);
  // Whether the waits come from a high-resolution waitable timer; where the system offers
  // none, from a plain one, as fine as the system's timer resolution.
  bool HighResolutionWaits();

private:
  friend class TLoopTimer;
  bool HandleNextMessage();
  void FireDueTimers();
  void WaitForMessageOrTimer();
  std::int64_t EarliestDue() const;
  HANDLE TickTimer();

  std::map<UINT_PTR, TLoopTimer*> FTimers;
  UINT_PTR FNextTimerId = 1;
  HANDLE FTickTimer = nullptr;
  bool FTickTimerHighResolution = false;
  bool FTerminated = false;
  int FExitCode = 0;
};

}  // namespace VOK_Win32
