// SPDX-License-Identifier: BSD-3-Clause
// Where a form goes on Win32: its outer frame and client size scaled to its DPI, its
// window state, the normal placement it is restored to, and its monitor's work area.
#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Form-win.h"

namespace {

// Visibility plays no part: a hidden window can still be maximised or minimised.
bool IsNormal(HWND Window) { return !IsZoomed(Window) && !IsIconic(Window); }

// What the frame (caption, borders, menu bar) adds around the client area, at the form's
// DPI.
RECT FrameOf(const TWin32FormNative& Form) {
  // Adjusting an empty rectangle leaves the frame alone, with left and top negative. Callers use
  // only the differences: -8, -31, 8, 8 means 16 more in width and 39 more in height.
  RECT frame{0, 0, 0, 0};
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(Form.Handle, GWL_EXSTYLE));
  // The adjusting functions count a menu bar as one line, however many it wraps to; PlaceForm
  // makes up for the rest.
  const BOOL menu = GetMenu(Form.Handle) != nullptr;
  const TVOK_Application::TNative* application = VOK_ApplicationNative();
  if (application != nullptr && application->AdjustWindowRectExForDpi != nullptr) {
    application->AdjustWindowRectExForDpi(&frame, style, menu, exStyle, VOK_WindowDpi(Form.Handle));
  } else {
    // Without the per-monitor function the frame is measured at the system's DPI.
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
  SetWindowPos(Handle, nullptr, VOK_ToDevice(*this, Outer.Left), VOK_ToDevice(*this, Outer.Top),
               VOK_ToDevice(*this, Outer.Width), VOK_ToDevice(*this, Outer.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ----- TVOK_Form's placement

void TVOK_Form::SetLeft(int Left) {
  RECT outer{};
  // SetWindowPos takes both coordinates, so the other one is read back in device pixels and passed
  // on unscaled; a trip through layout units could shift it by rounding.
  GetWindowRect(VOK_WindowHandle(*this), &outer);
  SetWindowPos(VOK_WindowHandle(*this), nullptr, VOK_ToDevice(VOK_FormNative(*this), Left), outer.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVOK_Form::SetTop(int Top) {
  RECT outer{};
  GetWindowRect(VOK_WindowHandle(*this), &outer);
  SetWindowPos(VOK_WindowHandle(*this), nullptr, outer.left, VOK_ToDevice(VOK_FormNative(*this), Top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TVOK_Form::SetClientWidth(int Width) {
  RECT client{};
  GetClientRect(VOK_WindowHandle(*this), &client);
  // Only the width is scaled: client.bottom is the present height, already in device pixels.
  PlaceForm(VOK_FormNative(*this), 0, 0, VOK_ToDevice(VOK_FormNative(*this), Width), client.bottom, SWP_NOMOVE);
}

void TVOK_Form::SetClientHeight(int Height) {
  RECT client{};
  GetClientRect(VOK_WindowHandle(*this), &client);
  PlaceForm(VOK_FormNative(*this), 0, 0, client.right, VOK_ToDevice(VOK_FormNative(*this), Height), SWP_NOMOVE);
}

TVOK_WindowState TVOK_Form::WindowState() const {
  HWND window = VOK_WindowHandle(*this);
  // Asked before visibility, because a hidden window keeps its maximised or minimised state.
  // HiddenState answers only for a hidden form that is neither.
  if (IsZoomed(window)) {
    return TVOK_WindowState::Maximized;
  }
  if (IsIconic(window)) {
    return TVOK_WindowState::Minimized;
  }
  return IsWindowVisible(window) ? TVOK_WindowState::Normal : VOK_FormNative(*this).HiddenState;
}

void TVOK_Form::SetWindowState(TVOK_WindowState State) {
  TWin32FormNative& native = VOK_FormNative(*this);
  // ShowWindow with any of the commands below would make a hidden form appear, so the state is
  // only noted.
  if (!IsWindowVisible(native.Handle)) {
    // A hidden form takes the state when it is shown.
    native.HiddenState = State;
    // Noting Normal is not enough for a hidden window that is still maximised or minimised, since
    // WindowState asks the window before it looks at HiddenState.
    if (State == TVOK_WindowState::Normal && !IsNormal(native.Handle)) {
      WINDOWPLACEMENT placement = PlacementOf(native.Handle);
      // The command read back from the window could show it; SW_HIDE keeps it hidden.
      placement.showCmd = SW_HIDE;
      SetWindowPlacement(native.Handle, &placement);
    }
    return;
  }
  switch (State) {
    case TVOK_WindowState::Normal:
      // SW_RESTORE also activates the window, so a form that is already normal is left alone.
      if (!IsNormal(native.Handle)) {
        ShowWindow(native.Handle, SW_RESTORE);
      }
      break;
    case TVOK_WindowState::Minimized:
      ShowWindow(native.Handle, SW_MINIMIZE);
      break;
    case TVOK_WindowState::Maximized:
      ShowWindow(native.Handle, SW_MAXIMIZE);
      break;
  }
}

TVOK_Rect TVOK_Form::NormalBounds() const {
  const TWin32FormNative& native = VOK_FormNative(*this);
  if (IsNormal(native.Handle)) {
    return BoundsRect();
  }
  // The window's present rectangle is the maximised or minimised one, so the restored one comes
  // from its placement. With a task bar 60 pixels wide on the left, a stored left of 100 is 160 on
  // the screen. Width and height are differences and need no offset.
  const WINDOWPLACEMENT placement = PlacementOf(native.Handle);
  const POINT offset = WorkspaceOffset(native.Handle);
  const RECT& normal = placement.rcNormalPosition;
  const UINT dpi = VOK_WindowDpi(native.Handle);
  return TVOK_Rect{VOK_ScaleToLayout(normal.left + offset.x, dpi), VOK_ScaleToLayout(normal.top + offset.y, dpi),
                   VOK_ScaleToLayout(normal.right - normal.left, dpi),
                   VOK_ScaleToLayout(normal.bottom - normal.top, dpi)};
}

TVOK_Size TVOK_Form::NormalClientSize() const {
  const TWin32FormNative& native = VOK_FormNative(*this);
  if (IsNormal(native.Handle)) {
    return TVOK_Size{ClientWidth(), ClientHeight()};
  }
  const WINDOWPLACEMENT placement = PlacementOf(native.Handle);
  // The placement holds the outer size, so the frame comes off: 816 by 639 with a frame of 16 by
  // 39 leaves a client area of 800 by 600, before scaling to layout units.
  const RECT frame = FrameOf(native);
  const RECT& normal = placement.rcNormalPosition;
  return TVOK_Size{VOK_ToLayout(native, (normal.right - normal.left) - (frame.right - frame.left)),
                   VOK_ToLayout(native, (normal.bottom - normal.top) - (frame.bottom - frame.top))};
}

// Left and Top are the outer corner, while the sizes are those of the client area, all in layout
// units. NormalBounds and NormalClientSize read the same values back, apart from rounding.
void TVOK_Form::SetNormalPlacement(int Left, int Top, int ClientWidth, int ClientHeight) {
  const TWin32FormNative& native = VOK_FormNative(*this);
  const int left = VOK_ToDevice(native, Left);
  const int top = VOK_ToDevice(native, Top);
  const int clientWidth = VOK_ToDevice(native, ClientWidth);
  const int clientHeight = VOK_ToDevice(native, ClientHeight);
  if (IsNormal(native.Handle)) {
    PlaceForm(native, left, top, clientWidth, clientHeight, 0);
    return;
  }
  // Maximised or minimised: the placement it is restored to changes, the window does not.
  WINDOWPLACEMENT placement = PlacementOf(native.Handle);
  const RECT frame = FrameOf(native);
  const POINT offset = WorkspaceOffset(native.Handle);
  // The reverse of NormalBounds: the offset is taken off, so a screen position of 160 beside a
  // task bar 60 pixels wide is stored as 100.
  placement.rcNormalPosition.left = left - offset.x;
  placement.rcNormalPosition.top = top - offset.y;
  placement.rcNormalPosition.right = placement.rcNormalPosition.left + clientWidth + (frame.right - frame.left);
  placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + clientHeight + (frame.bottom - frame.top);
  // SetWindowPlacement carries out showCmd as well, so it has to name the state the window is in,
  // or the call would show, hide or restore it.
  if (!IsWindowVisible(native.Handle)) {
    placement.showCmd = SW_HIDE;
  } else {
    // A visible form that gets this far is not normal, so if it is not maximised it is minimised.
    placement.showCmd = IsZoomed(native.Handle) ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED;
  }
  SetWindowPlacement(native.Handle, &placement);
}

void TVOK_Form::FitNormalPlacement(const TVOK_PlacementRule& Rule) {
  // The rule sees the outer bounds, the client size and the work area in layout units. Its answer
  // pairs an outer corner with a client size, just as SetNormalPlacement takes them.
  const TVOK_Placement placement = Rule(NormalBounds(), NormalClientSize(), WorkArea());
  SetNormalPlacement(placement.Position.X, placement.Position.Y, placement.Client.Width, placement.Client.Height);
}

// The monitor's work area: what the task bar and the docked tool bars leave.
TVOK_Rect TVOK_Form::WorkArea() const {
  const TWin32FormNative& native = VOK_FormNative(*this);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // A form lying off every monitor gets the work area of the nearest one. If the query fails the
  // result is an empty rectangle, which a placement rule may therefore be handed.
  if (!GetMonitorInfoA(MonitorFromWindow(native.Handle, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return {};
  }
  const RECT& work = monitor.rcWork;
  const int left = VOK_ToLayout(native, work.left);
  const int top = VOK_ToLayout(native, work.top);
  // The edges are scaled first and then subtracted, so left plus width is exactly the scaled right
  // edge. At a scale of 1.5 a work area from 1920 to 3840 becomes left 1280 and width 1280.
  return {left, top, VOK_ToLayout(native, work.right) - left, VOK_ToLayout(native, work.bottom) - top};
}

// Only noted here; the form does not move.
void TVOK_Form::SetCentredOnDesktop(bool Centred) { VOK_FormNative(*this).CentredOnDesktop = Centred; }
