// SPDX-License-Identifier: BSD-3-Clause
// Where a form goes on Win32: its outer frame and client size scaled to its DPI, its
// window state, the normal placement it is restored to, and its monitor's work area.
#include "platform/win32/VOK_Form-win.h"

namespace VOK_Win32 {

namespace {

// Visibility plays no part: a hidden window can still be maximised or minimised.
bool IsNormal(HWND Window) { return !IsZoomed(Window) && !IsIconic(Window); }

// What the frame (caption, borders, menu bar) adds around the client area, at the form's
// DPI: measured by user32's per-monitor function where the system has it (Windows 10 1607
// on), looked up once.
RECT FrameOf(const TWin32FormNative& Form) {
  using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, 0, 0};
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_EXSTYLE));
  const BOOL menu = GetMenu(Form.Handle) != nullptr;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&frame, style, menu, exStyle, VOK_WindowDpi(Form.Handle));
  } else {
    AdjustWindowRectEx(&frame, style, menu, exStyle);
  }
  return frame;
}

// Gives a form an outer top-left corner (device pixels, screen) and a client size
// (device pixels); the frame is measured again after the move, since a menu bar may take
// another line at the new width.
void PlaceForm(const TWin32FormNative& Form, int Left, int Top, int ClientWidth, int ClientHeight, UINT Flags) {
  // With SWP_NOMOVE in Flags the system ignores Left and Top, so callers that only resize pass
  // zeros. For a client of 400 by 300 and a frame of 16 by 59 the first try is 416 by 359. If the
  // menu bar then wraps and takes 20 more, the client is 280 high, and the second call makes the
  // form 379 high.
  const RECT frame = FrameOf(Form);
  int width = ClientWidth + (frame.right - frame.left);
  int height = ClientHeight + (frame.bottom - frame.top);
  SetWindowPos(Form.Handle, nullptr, Left, Top, width, height, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(Form.Handle, &client);
  // A client area of no width or height says nothing about the frame, so no correction is drawn
  // from it. The correction is made once, not repeated until it fits.
  if ((client.right != ClientWidth || client.bottom != ClientHeight) && client.right > 0 && client.bottom > 0) {
    width += ClientWidth - client.right;
    height += ClientHeight - client.bottom;
    SetWindowPos(Form.Handle, nullptr, Left, Top, width, height, Flags | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// rcNormalPosition of a window without WS_EX_TOOLWINDOW is relative to the work area of
// its monitor: the offset that turns it into screen coordinates.
POINT WorkspaceOffset(HWND Window) {
  // Tool windows keep their normal position in screen coordinates already.
  if ((GetWindowLongPtrA(Window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) {
    return POINT{0, 0};
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return POINT{0, 0};
  }
  // A task bar 40 pixels high at the top of the monitor gives 0, 40; one at the bottom gives 0, 0,
  // as the work area then starts at the monitor's corner.
  return POINT{monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top};
}

WINDOWPLACEMENT PlacementOf(HWND Window) {
  WINDOWPLACEMENT placement{};
  // The system requires the length to be set before the call.
  placement.length = sizeof placement;
  GetWindowPlacement(Window, &placement);
  return placement;
}

}  // namespace

// ----- The form native's frame

TVOK_Rect TWin32FormNative::Bounds() const {
  // The frame as it is now: for a maximised form the maximised one. NormalBounds gives the one it
  // is restored to.
  RECT outer{};
  GetWindowRect(Handle, &outer);
  const UINT dpi = VOK_WindowDpi(Handle);
  return TVOK_Rect{VOK_ScaleToLayout(outer.left, dpi), VOK_ScaleToLayout(outer.top, dpi),
                   VOK_ScaleToLayout(outer.right - outer.left, dpi),
                   VOK_ScaleToLayout(outer.bottom - outer.top, dpi)};
}

void TWin32FormNative::SetBounds(const TVOK_Rect& Outer) {
  SetWindowPos(Handle, nullptr, ToDevice(*this, Outer.Left), ToDevice(*this, Outer.Top),
               ToDevice(*this, Outer.Width), ToDevice(*this, Outer.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ----- Its placement

// A coordinate or a length that a call keeps stays what it is in the window's pixels,
// rather than going through the layout's units and back, which at another scale may
// round it by a pixel.
void TWin32FormNative::MoveTo(TVOK_Point Position) {
  RECT outer{};
  GetWindowRect(Handle, &outer);
  const int left = Position.X == ToLayout(*this, outer.left) ? outer.left : ToDevice(*this, Position.X);
  const int top = Position.Y == ToLayout(*this, outer.top) ? outer.top : ToDevice(*this, Position.Y);
  SetWindowPos(Handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormNative::SetClientSize(TVOK_Size Size) {
  RECT client{};
  GetClientRect(Handle, &client);
  const int width = Size.Width == ToLayout(*this, client.right) ? client.right : ToDevice(*this, Size.Width);
  const int height = Size.Height == ToLayout(*this, client.bottom) ? client.bottom : ToDevice(*this, Size.Height);
  PlaceForm(*this, 0, 0, width, height, SWP_NOMOVE);
}

TVOK_WindowState TWin32FormNative::WindowState() const {
  if (IsZoomed(Handle)) {
    return TVOK_WindowState::Maximized;
  }
  if (IsIconic(Handle)) {
    return TVOK_WindowState::Minimized;
  }
  return IsWindowVisible(Handle) ? TVOK_WindowState::Normal : FHiddenState;
}

void TWin32FormNative::SetWindowState(TVOK_WindowState State) {
  if (!IsWindowVisible(Handle)) {
    // A hidden form takes the state when it is shown.
    FHiddenState = State;
    if (State == TVOK_WindowState::Normal && !IsNormal(Handle)) {
      WINDOWPLACEMENT placement = PlacementOf(Handle);
      placement.showCmd = SW_HIDE;
      SetWindowPlacement(Handle, &placement);
    }
    return;
  }
  switch (State) {
    case TVOK_WindowState::Normal:
      if (!IsNormal(Handle)) {
        ShowWindow(Handle, SW_RESTORE);
      }
      break;
    case TVOK_WindowState::Minimized:
      ShowWindow(Handle, SW_MINIMIZE);
      break;
    case TVOK_WindowState::Maximized:
      ShowWindow(Handle, SW_MAXIMIZE);
      break;
  }
}

TVOK_Rect TWin32FormNative::NormalBounds() const {
  if (IsNormal(Handle)) {
    return Bounds();
  }
  const WINDOWPLACEMENT placement = PlacementOf(Handle);
  const POINT offset = WorkspaceOffset(Handle);
  const RECT& normal = placement.rcNormalPosition;
  const UINT dpi = VOK_WindowDpi(Handle);
  return TVOK_Rect{VOK_ScaleToLayout(normal.left + offset.x, dpi), VOK_ScaleToLayout(normal.top + offset.y, dpi),
                   VOK_ScaleToLayout(normal.right - normal.left, dpi),
                   VOK_ScaleToLayout(normal.bottom - normal.top, dpi)};
}

TVOK_Size TWin32FormNative::NormalClientSize() const {
  if (IsNormal(Handle)) {
    return ClientSize();
  }
  const WINDOWPLACEMENT placement = PlacementOf(Handle);
  const RECT frame = FrameOf(*this);
  const RECT& normal = placement.rcNormalPosition;
  return TVOK_Size{ToLayout(*this, (normal.right - normal.left) - (frame.right - frame.left)),
                   ToLayout(*this, (normal.bottom - normal.top) - (frame.bottom - frame.top))};
}

void TWin32FormNative::SetNormalPlacement(const TVOK_Placement& Placement) {
  const int left = ToDevice(*this, Placement.Position.X);
  const int top = ToDevice(*this, Placement.Position.Y);
  const int clientWidth = ToDevice(*this, Placement.Client.Width);
  const int clientHeight = ToDevice(*this, Placement.Client.Height);
  if (IsNormal(Handle)) {
    PlaceForm(*this, left, top, clientWidth, clientHeight, 0);
    return;
  }
  // Maximised or minimised: the placement it is restored to changes, the window does not.
  WINDOWPLACEMENT placement = PlacementOf(Handle);
  const RECT frame = FrameOf(*this);
  const POINT offset = WorkspaceOffset(Handle);
  placement.rcNormalPosition.left = left - offset.x;
  placement.rcNormalPosition.top = top - offset.y;
  placement.rcNormalPosition.right = placement.rcNormalPosition.left + clientWidth + (frame.right - frame.left);
  placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + clientHeight + (frame.bottom - frame.top);
  if (!IsWindowVisible(Handle)) {
    placement.showCmd = SW_HIDE;
  } else {
    placement.showCmd = IsZoomed(Handle) ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED;
  }
  SetWindowPlacement(Handle, &placement);
}

// The frame of a window is always known on Windows.
void TWin32FormNative::FitNormalPlacement(const TVOK_Form::TVOK_PlacementRule& Rule) {
  SetNormalPlacement(Rule(NormalBounds(), NormalClientSize(), WorkArea()));
}

// The monitor's work area: what the task bar and the docked tool bars leave.
TVOK_Rect TWin32FormNative::WorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(Handle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return {};
  }
  const RECT& work = monitor.rcWork;
  const int left = ToLayout(*this, work.left);
  const int top = ToLayout(*this, work.top);
  return {left, top, ToLayout(*this, work.right) - left, ToLayout(*this, work.bottom) - top};
}

}  // namespace VOK_Win32
