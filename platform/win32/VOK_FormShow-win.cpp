// SPDX-License-Identifier: BSD-3-Clause
// Showing a form on Win32: centred on the desktop the first time where asked, in the
// state it was given while hidden, and modally in the application's message pump.
#include <utility>
#include <vector>

#include "platform/VOK_ScreenFit.h"
#include "platform/win32/VOK_Form-win.h"

namespace VOK_Win32 {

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

// The other forms take no input while a modal one is up; they are handed back in the
// order they were taken.
std::vector<HWND> DisableOtherForms(const TVOK_Form* Modal) {
  std::vector<HWND> disabled;
  for (const TVOK_Form* form : VOK_AllForms()) {
    HWND window = VOK_WindowHandle(*form);
    if (form != Modal && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      disabled.push_back(window);
    }
  }
  return disabled;
}

}  // namespace

// The command that shows a form in the state it takes when shown.
int TWin32FormNative::ShowCommand() {
  if (IsWindowVisible(Handle)) {
    return SW_SHOW;
  }
  switch (std::exchange(FHiddenState, TVOK_WindowState::Normal)) {
    case TVOK_WindowState::Maximized:
      return SW_SHOWMAXIMIZED;
    case TVOK_WindowState::Minimized:
      return SW_SHOWMINIMIZED;
    case TVOK_WindowState::Normal:
      break;
  }
  return SW_SHOW;
}

void TWin32FormNative::SetVisible(bool Visible) {
  if (Visible) {
    Show();
    return;
  }
  TWin32Control<TVOK_FormNative>::SetVisible(Visible);
}

void TWin32FormNative::Show() {
  if (FCentredOnDesktop && !FShownBefore) {
    CentreOnDesktop(Handle);
  }
  FShownBefore = true;
  ShowWindow(Handle, ShowCommand());
  SetForegroundWindow(Handle);
  UpdateWindow(Handle);
}

void TWin32FormNative::Close() { SendMessageA(Handle, WM_CLOSE, 0, 0); }

void TWin32FormNative::ShowModal() {
  HWND previous = GetActiveWindow();
  FModalClosed = false;
  FInModalLoop = true;
  // Shown first and then the others disabled, so that the window manager hands the
  // keyboard to this form rather than to none when the active one is disabled.
  Show();
  const std::vector<HWND> disabled = DisableOtherForms(BoundForm());
  HWND first = GetNextDlgTabItem(Handle, nullptr, FALSE);
  if (first != nullptr) {
    ::SetFocus(first);
  }
  // Until it has a modal result, its frame closed it or its window is gone; when the
  // program is asked to end, the loop ends, and so will the main one.
  FLoop.PumpUntil(
      [this] {
        const TVOK_Form* form = BoundForm();
        return (form != nullptr && form->ModalResult() != TVOK_ModalResult::None) || FModalClosed ||
               Handle == nullptr;
      },
      TMessageLoop::TIdle::Wait);
  // The owner is enabled again before the form goes, so that the system activates it.
  for (HWND window : disabled) {
    if (IsWindow(window)) {
      EnableWindow(window, TRUE);
    }
  }
  FInModalLoop = false;
  if (Handle != nullptr) {
    ShowWindow(Handle, SW_HIDE);
  }
  if (previous != nullptr && IsWindow(previous)) {
    SetActiveWindow(previous);
  }
}

void TWin32FormNative::EndModal() {
  if (FInModalLoop) {
    PostMessageA(Handle, WM_NULL, 0, 0);  // wakes the modal loop
  }
}

}  // namespace VOK_Win32
