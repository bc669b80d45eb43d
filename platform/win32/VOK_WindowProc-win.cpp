// SPDX-License-Identifier: BSD-3-Clause
// The window procedure of our forms and controls: what every container handles (the
// commands and colours of its controls, their cursor, its background), then what the
// window's own kind handles (its native's KindMessage).
#include "platform/win32/VOK_WindowProc-win.h"

#include <commctrl.h>

#include <cstddef>
#include <string>

#include "platform/win32/VOK_Native-win.h"
#include "platform/win32/VOK_ToolTips-win.h"

namespace VOK_Win32 {

namespace {

struct TControlClass {
  const char* Name;
  UINT Style;
  bool Black;
};

// The forms draw their own background in their colour; the drawing panel is black until
// OpenGL draws into it, with a device context of its own that it keeps.
constexpr TControlClass kControlClasses[] = {
    {kSizeableFormClass, 0, false},      {kToolWindowClass, 0, false}, {kPanelClass, 0, false},
    {kOpenGLPanelClass, CS_OWNDC, true}, {kImageClass, 0, false},
};

// A command from a control's window, from the menu bar, or Enter in a tool window.
void Command(TWin32ControlNative& Native, WPARAM WParam, LPARAM LParam) {
  if (LParam != 0) {
    TWin32ControlNative* control = NativeOfWindow(reinterpret_cast<HWND>(LParam));
    if (control != nullptr && control->Control() != nullptr) {
      control->Notified(HIWORD(WParam));
    }
    return;
  }
  const UINT id = LOWORD(WParam);
  if (id == IDOK) {
    // Enter in a tool window: the focused push button is pressed.
    TWin32ControlNative* focused = NativeOfWindow(GetFocus());
    if (focused != nullptr && focused->PressedByEnter() && &focused->TopLevel() == &Native.TopLevel() &&
        focused->Control() != nullptr) {
      focused->Notified(BN_CLICKED);
    }
    return;
  }
  if (id == IDCANCEL) {
    return;  // Esc: no button is the cancel button
  }
  Native.TopLevel().Command(id);
}

bool ContainerMessage(TWin32ControlNative& Native, UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  switch (Message) {
    case WM_COMMAND:
      Command(Native, WParam, LParam);
      Result = 0;
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const TWin32ControlNative* control = NativeOfWindow(reinterpret_cast<HWND>(LParam));
      const auto dc = reinterpret_cast<HDC>(WParam);
      if (control == nullptr) {
        return false;
      }
      SetTextColor(dc, ColorRef(control->Font.Color));
      SetBkMode(dc, TRANSPARENT);
      Result = reinterpret_cast<LRESULT>(PaintBrush(dc, EffectiveColor(*control)));
      return true;
    }
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(LParam)->code == TTN_SHOW && Native.FormToolTip() != nullptr) {
        Native.FormToolTip()->KeepHintHidePause();
      }
      return false;
    case WM_SETCURSOR: {
      const TWin32ControlNative* control = NativeOfWindow(reinterpret_cast<HWND>(WParam));
      if (LOWORD(LParam) == HTCLIENT && control != nullptr && control->Cursor == TVOK_Cursor::HandPoint) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        Result = TRUE;
        return true;
      }
      return false;
    }
    case WM_ERASEBKGND: {
      if (!Native.ErasesBackground()) {
        return false;
      }
      RECT client{};
      GetClientRect(Native.Handle, &client);
      const auto dc = reinterpret_cast<HDC>(WParam);
      FillRect(dc, &client, PaintBrush(dc, EffectiveColor(Native)));
      Result = 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK ControlWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(LParam);
    auto* native = static_cast<TWin32ControlNative*>(create->lpCreateParams);
    if (native != nullptr) {
      native->Handle = Window;
      AttachNative(Window, native);
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  TWin32ControlNative* native = NativeOfWindow(Window);
  if (Message == WM_NCDESTROY) {
    DetachNative(Window);
    if (native != nullptr) {
      native->WindowDestroyed();
      native->Handle = nullptr;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  if (native == nullptr) {
    return DefWindowProcA(Window, Message, WParam, LParam);
  }
  LRESULT result = 0;
  if (native->KindMessage(Message, WParam, LParam, result) ||
      ContainerMessage(*native, Message, WParam, LParam, result)) {
    return result;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

void RegisterWindowClass(HINSTANCE Instance, HICON Icon, const char* Name, WNDPROC Procedure, UINT Style,
                         HBRUSH Background) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = Style;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = Instance;
  windowClass.hIcon = Icon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = Background;
  windowClass.lpszClassName = Name;
  if (RegisterClassExA(&windowClass) == 0) {
    ThrowLastError("Cannot register the window class " + std::string(Name));
  }
}

// All of them or none: a class that cannot be registered takes the ones before it back.
void RegisterControlClasses(HINSTANCE Instance, HICON Icon) {
  std::size_t registered = 0;
  try {
    for (const TControlClass& control : kControlClasses) {
      RegisterWindowClass(Instance, Icon, control.Name, ControlWindowProc, control.Style,
                          control.Black ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : nullptr);
      ++registered;
    }
  } catch (...) {
    for (std::size_t i = 0; i < registered; ++i) {
      UnregisterClassA(kControlClasses[i].Name, Instance);
    }
    throw;
  }
}

void UnregisterControlClasses(HINSTANCE Instance) {
  for (const TControlClass& control : kControlClasses) {
    UnregisterClassA(control.Name, Instance);
  }
}

}  // namespace VOK_Win32
