// SPDX-License-Identifier: BSD-3-Clause
// Showing a form on Win32: centred on the desktop the first time where asked, in the
// state it was given while hidden, and modally with a message loop of its own.
#include <utility>
#include <vector>

#include "platform/VOK_ScreenFit.h"
#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Form-win.h"
#include "platform/win32/VOK_WindowTimer-win.h"

namespace {

// Centred on the primary monitor by the outer size, and moved the least it takes to lie
// inside the work area.
void CentreOnDesktop(HWND Window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT outer{};
  GetWindowRect(Window, &outer);
  if (!GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return;
  }
  const RECT& screen = monitor.rcMonitor;
  const RECT& work = monitor.rcWork;
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const TVOK_Point place =
      KeepInsideWorkArea({screen.left + (screen.right - screen.left - width) / 2,
                          screen.top + (screen.bottom - screen.top - height) / 2, width, height},
                         {work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(Window, nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The command that shows a form in the state it takes when shown.
int ShowCommand(TWin32FormNative& Native) {
  if (IsWindowVisible(Native.Handle)) {
    return SW_SHOW;
  }
  const TVOK_WindowState state = std::exchange(Native.HiddenState, TVOK_WindowState::Normal);
  switch (state) {
    case TVOK_WindowState::Maximized:
      return SW_SHOWMAXIMIZED;
    case TVOK_WindowState::Minimized:
      return SW_SHOWMINIMIZED;
    case TVOK_WindowState::Normal:
      break;
  }
  return SW_SHOW;
}

// The other forms take no input while a modal one is up; they are handed back in the
// order they were taken.
std::vector<HWND> DisableOtherForms(const TWin32FormNative& Modal) {
  std::vector<HWND> disabled;
  const TVOK_Application::TNative* application = VOK_ApplicationNative();
  if (application == nullptr) {
    return disabled;
  }
  for (const TWin32FormNative* form : application->Forms) {
    if (form != &Modal && IsWindowEnabled(form->Handle)) {
      EnableWindow(form->Handle, FALSE);
      disabled.push_back(form->Handle);
    }
  }
  return disabled;
}

// Runs the modal loop of a form until it has a modal result or its window is gone.
void RunModalLoop(TWin32FormNative& Native) {
  const TVOK_Application::TNative* application = VOK_ApplicationNative();
  while (Native.ModalResult == TVOK_ModalResult::None && Native.Handle != nullptr) {
    const bool handled = VOK_HandleNextMessage();
    if (application != nullptr && application->Terminated) {
      // The program is asked to end: the loop ends, and so will the main one.
      Native.ModalResult = TVOK_ModalResult::Cancel;
    } else if (!handled) {
      VOK_WaitForMessageOrTimer();
    }
  }
}

}  // namespace

void TWin32FormNative::SetVisible(bool Visible) {
  if (Visible && Control != nullptr) {
    static_cast<TVOK_Form*>(Control)->Show();
    return;
  }
  TWin32ControlNative::SetVisible(Visible);
}

void TVOK_Form::Show() {
  TWin32FormNative& native = VOK_FormNative(*this);
  if (native.CentredOnDesktop && !native.ShownBefore) {
    CentreOnDesktop(native.Handle);
  }
  native.ShownBefore = true;
  ShowWindow(native.Handle, ShowCommand(native));
  SetForegroundWindow(native.Handle);
  UpdateWindow(native.Handle);
}

void TVOK_Form::Close() { SendMessageA(VOK_WindowHandle(*this), WM_CLOSE, 0, 0); }

TVOK_ModalResult TVOK_Form::ShowModal() {
  TWin32FormNative& native = VOK_FormNative(*this);
  HWND previous = GetActiveWindow();
  native.ModalResult = TVOK_ModalResult::None;
  native.InModalLoop = true;
  // Shown first and then the others disabled, so that the window manager hands the
  // keyboard to this form rather than to none when the active one is disabled.
  Show();
  const std::vector<HWND> disabled = DisableOtherForms(native);
  HWND first = GetNextDlgTabItem(native.Handle, nullptr, FALSE);
  if (first != nullptr) {
    ::SetFocus(first);
  }
  RunModalLoop(native);
  // The owner is enabled again before the form goes, so that the system activates it.
  for (HWND window : disabled) {
    if (IsWindow(window)) {
      EnableWindow(window, TRUE);
    }
  }
  native.InModalLoop = false;
  if (native.Handle != nullptr) {
    ShowWindow(native.Handle, SW_HIDE);
  }
  if (previous != nullptr && IsWindow(previous)) {
    SetActiveWindow(previous);
  }
  return std::exchange(native.ModalResult, TVOK_ModalResult::None);
}

void TVOK_Form::SetModalResult(TVOK_ModalResult Result) {
  TWin32FormNative& native = VOK_FormNative(*this);
  native.ModalResult = Result;
  if (native.InModalLoop) {
    PostMessageA(native.Handle, WM_NULL, 0, 0);  // wakes the modal loop
  }
}
