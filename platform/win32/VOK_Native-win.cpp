// SPDX-License-Identifier: BSD-3-Clause
// What every native has on Win32: the tie to its window, the scale between the layout's
// units and the window's pixels, its font and its colours.
#include "platform/win32/VOK_Native-win.h"

#include <stdexcept>
#include <variant>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsRules.h"

namespace VOK_Win32 {

namespace {

// Attaching, detaching and looking up must all use this one name, or a window's native is not
// found.
constexpr char kNativeProperty[] = "VistrelNative";

int SystemColorIndex(TVOK_SystemColor Color) {
  switch (Color) {
    case TVOK_SystemColor::ButtonFace:
      return COLOR_BTNFACE;
    case TVOK_SystemColor::ButtonHighlight:
      return COLOR_BTNHIGHLIGHT;
    case TVOK_SystemColor::WindowText:
      return COLOR_WINDOWTEXT;
  }
  // Reached only by a value outside the enumerators, which is shown as the button face.
  return COLOR_BTNFACE;
}

}  // namespace

// Takes ownership of Object and deletes the one held before; without an argument it just lets go,
// as the destructor does. Whatever still uses the old object has to drop it before this call.
void TGdiObject::Reset(HGDIOBJ Object) {
  if (FObject != nullptr) {
    DeleteObject(FObject);
  }
  FObject = Object;
}

// ----- The tie to the window

namespace {

// One body serves both TopLevel overloads, as TNative is deduced with or without const. A native
// without a parent is its own top.
template <class TNative>
TNative& TopOf(TNative& Native) {
  TNative* native = &Native;
  while (native->Parent != nullptr) {
    native = native->Parent;
  }
  return *native;
}

}  // namespace

const TWin32ControlNative& TWin32ControlNative::TopLevel() const { return TopOf(*this); }

TWin32ControlNative& TWin32ControlNative::TopLevel() { return TopOf(*this); }

void Fire(const TVOK_NotifyEvent& Event, TVOK_Object* Sender, const TWin32ControlNative* Native) {
  // With no application, no handler assigned or events held back, the event is dropped, not
  // queued. A null Native skips only the check for held events.
  if (Application == nullptr || !Event || (Native != nullptr && Native->EventsHeld())) {
    return;
  }
  Application->Dispatch(Event, Sender);
}

TWin32ControlNative& WindowOf(TVOK_Control& Control) { return *Control.Native().Platform().Window(); }

const TWin32ControlNative& WindowOf(const TVOK_Control& Control) { return *Control.Native().Platform().Window(); }

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

FARPROC User32Procedure(const char* Name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 != nullptr ? GetProcAddress(user32, Name) : nullptr;
}

// A window that was never attached lacks the property, so the result is null for it as well as for
// a null Window.
TWin32ControlNative* NativeOfWindow(HWND Window) {
  return Window != nullptr ? static_cast<TWin32ControlNative*>(GetPropA(Window, kNativeProperty)) : nullptr;
}

void AttachNative(HWND Window, TWin32ControlNative* Native) { SetPropA(Window, kNativeProperty, Native); }

void DetachNative(HWND Window) { RemovePropA(Window, kNativeProperty); }

std::string SystemErrorText(DWORD Error) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system makes the buffer and stores its address in text, hence the
  // cast; LocalFree below releases it. If the call fails, text stays null, which LocalFree
  // accepts.
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, Error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : std::string();
  LocalFree(text);
  // System messages usually end in a line break, which would split the text of an exception. If
  // nothing is left, the number stands in, as in "system error 12345".
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "system error " + std::to_string(Error) : message;
}

void ThrowSystemError(const std::string& What, DWORD Error) {
  throw std::runtime_error(What + ": " + SystemErrorText(Error));
}

void ThrowLastError(const std::string& What) { ThrowSystemError(What, GetLastError()); }

// ----- Scale

int ToDevice(const TWin32ControlNative& Native, int Value) {
  return VOK_ScaleToDevice(Value, VOK_WindowDpi(Native.Handle));
}

int ToLayout(const TWin32ControlNative& Native, int Value) {
  return VOK_ScaleToLayout(Value, VOK_WindowDpi(Native.Handle));
}

TVOK_Size LayoutClientSize(const TWin32ControlNative& Native) {
  RECT client{};
  GetClientRect(Native.Handle, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  return {ToLayout(Native, client.right), ToLayout(Native, client.bottom)};
}

// Bits are not carried along: a label that moves as its text changes draws itself anew.
void ApplyBounds(const TWin32ControlNative& Native) {
  SetWindowPos(Native.Handle, nullptr, ToDevice(Native, Native.LayoutBounds.Left),
               ToDevice(Native, Native.LayoutBounds.Top), ToDevice(Native, Native.LayoutBounds.Width),
               ToDevice(Native, Native.LayoutBounds.Height), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// ----- Colours

COLORREF ColorRef(TVOK_Color Color) {
  const TVOK_ColorValue value = VOK_ColorValue(Color);
  if (const auto* rgb = std::get_if<TVOK_RGB>(&value)) {
    return RGB(rgb->Red, rgb->Green, rgb->Blue);
  }
  return GetSysColor(SystemColorIndex(std::get<TVOK_SystemColor>(value)));
}

// The system's colours have brushes of their own; the fixed ones are painted with the DC
// brush, set to the colour.
HBRUSH PaintBrush(HDC DC, TVOK_Color Color) {
  const TVOK_ColorValue value = VOK_ColorValue(Color);
  if (const auto* system = std::get_if<TVOK_SystemColor>(&value)) {
    return GetSysColorBrush(SystemColorIndex(*system));
  }
  // The colour is a state of DC, so the brush paints in it only until the DC brush colour is set
  // again. Neither this stock brush nor the system's is the caller's to delete.
  SetDCBrushColor(DC, ColorRef(Color));
  return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

TVOK_Color EffectiveColor(const TWin32ControlNative& Native) {
  const TWin32ControlNative* native = &Native;
  // The walk stops at the first native with a colour of its own, or at the top one, whose Color
  // counts even if its ParentColor is set.
  while (native->ParentColor && native->Parent != nullptr) {
    native = native->Parent;
  }
  return native->Color;
}

// ----- The window part's defaults

void TWin32ControlNative::ApplyFont() {
  if (Handle == nullptr) {
    return;
  }
  // Font.Height is scaled by the window's present DPI, so the font has to be made anew when that
  // changes. The sign survives the scaling: to CreateFont a positive height means the cell, a
  // negative one the characters.
  const HFONT font = CreateFontA(ToDevice(*this, Font.Height), 0, 0, 0, Font.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Font.Name.c_str());
  // The control lets go of the font it had before that font is deleted.
  SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  FontHandle.Reset(font);
}

bool TWin32ControlNative::KindMessage(UINT /*Message*/, WPARAM /*WParam*/, LPARAM /*LParam*/,
                                      LRESULT& /*Result*/) {
  return false;
}

bool TWin32Clickable::ClickMessage(TWin32ControlNative& Native, UINT Message, LPARAM LParam) {
  switch (Message) {
    case WM_LBUTTONDOWN:
      FLeftButtonDown = true;
      // With the capture the release arrives here even when the pointer has left the window by
      // then.
      SetCapture(Native.Handle);
      return true;
    case WM_LBUTTONUP: {
      // Read before ReleaseCapture, which sends WM_CAPTURECHANGED to this window at once and
      // clears the flag there too.
      const bool wasDown = FLeftButtonDown;
      FLeftButtonDown = false;
      if (GetCapture() == Native.Handle) {
        ReleaseCapture();
      }
      RECT client{};
      GetClientRect(Native.Handle, &client);
      // Coordinates are signed: under capture, a release 5 pixels left of the window arrives as
      // 0xFFFB, which the cast to short reads as -5.
      const POINT point{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
      // A click needs both the press and the release on the window. The handler runs last, and
      // Native is not touched after it.
      if (wasDown && PtInRect(&client, point) && Native.Control() != nullptr) {
        Fire(Native.Control()->OnClick, Native.Control(), &Native);
      }
      return true;
    }
    // Losing the capture cancels the press, so a later release is no click. False lets the message
    // go on to its other handling.
    case WM_CAPTURECHANGED:
      FLeftButtonDown = false;
      return false;
    default:
      return false;
  }
}

}  // namespace VOK_Win32

HWND VOK_WindowHandle(const TVOK_Control& Control) { return VOK_Win32::WindowOf(Control).Handle; }

// The per-monitor DPI of a window comes from user32 where the system has it (Windows 10
// 1607 on), looked up once.
UINT VOK_WindowDpi(HWND Window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = VOK_Win32::User32Function<TGetDpiForWindow>("GetDpiForWindow");
  if (Window == nullptr || getDpiForWindow == nullptr) {
    return 96;
  }
  const UINT dpi = getDpiForWindow(Window);
  // GetDpiForWindow gives 0 for an invalid window; 96 keeps that 0 from becoming the divisor in
  // VOK_ScaleToLayout.
  return dpi != 0 ? dpi : 96;
}

// MulDiv rounds to the nearest whole number: at 144 DPI a length of 75 is 112.5, so 113 pixels,
// and 113 scales back to 75. At 96 DPI the value passes unchanged.
int VOK_ScaleToDevice(int Value, UINT Dpi) { return Dpi == 96 ? Value : MulDiv(Value, static_cast<int>(Dpi), 96); }

int VOK_ScaleToLayout(int Value, UINT Dpi) { return Dpi == 96 ? Value : MulDiv(Value, 96, static_cast<int>(Dpi)); }
