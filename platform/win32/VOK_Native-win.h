// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What every native is made of on Win32: its own part (TVOK_PlatformNative), through which
// the Win32 side reaches any native's window, menu or timer without a cast; and a control's
// window part: its window, its place among its parent's children, its bounds, font, colour
// and cursor, and the scale between the layout's units and the window's pixels. Each kind
// of control adds its own fields and behaviour in a subclass (the kind's header); the window
// procedure asks the window part through the virtual functions here. A form is the window
// part at the top of its controls (its Parent is none); what only a form has is its own
// (VOK_Form-win.h), which this part does not know.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsNative.h"

namespace VOK_Win32 {

class TLoopTimer;
class TToolTip;
class TWin32ControlNative;
class TWin32FormNative;
class TWin32MainMenuNative;
class TWin32MenuItemNative;
class TWin32OpenDialogNative;

}  // namespace VOK_Win32

// The Win32 side's own part of every native: what its kind has of a window, a menu, a timer
// or a dialog (null where it has none).
class TVOK_PlatformNative {
public:
  // A control's window part (forms and panels among them), and a form's native.
  virtual VOK_Win32::TWin32ControlNative* Window() { return nullptr; }
  virtual const VOK_Win32::TWin32ControlNative* Window() const { return nullptr; }
  virtual VOK_Win32::TWin32FormNative* Form() { return nullptr; }
  virtual const VOK_Win32::TWin32FormNative* Form() const { return nullptr; }
  // A main menu's and a menu item's native.
  virtual VOK_Win32::TWin32MainMenuNative* MainMenu() { return nullptr; }
  virtual VOK_Win32::TWin32MenuItemNative* MenuItem() { return nullptr; }
  // A window timer's timer of the message pump, and an open dialog's native.
  virtual VOK_Win32::TLoopTimer* Timer() { return nullptr; }
  virtual const VOK_Win32::TLoopTimer* Timer() const { return nullptr; }
  virtual const VOK_Win32::TWin32OpenDialogNative* Dialog() const { return nullptr; }

protected:
  TVOK_PlatformNative() = default;
  ~TVOK_PlatformNative() = default;
  TVOK_PlatformNative(const TVOK_PlatformNative&) = delete;
  TVOK_PlatformNative& operator=(const TVOK_PlatformNative&) = delete;
};

namespace VOK_Win32 {

// A GDI object owned by one native, deleted with it or when it is replaced.
class TGdiObject {
public:
  TGdiObject() = default;
  ~TGdiObject() { Reset(); }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  void Reset(HGDIOBJ Object = nullptr);
  HGDIOBJ Get() const { return FObject; }

private:
  HGDIOBJ FObject = nullptr;
};

// The window part of every control, forms among them.
class TWin32ControlNative : public TVOK_PlatformNative {
public:
  TWin32ControlNative* Window() override { return this; }
  const TWin32ControlNative* Window() const override { return this; }

  // The control's window, or none.
  HWND Handle = nullptr;
  // The control this is the native of, from the end of the control's making (it binds
  // itself: TVOK_ControlNative::Bind) to the start of the native's end: its events are
  // reported only meanwhile.
  virtual TVOK_Control* Control() const = 0;
  // The window part of the container a control sits in (none for a form).
  TWin32ControlNative* Parent = nullptr;
  std::vector<TWin32ControlNative*> Children;

  // The bounds in the layout's units, the font and colours in effect. A control that has
  // been given no font or colour of its own follows its parent's.
  TVOK_Rect LayoutBounds;
  TVOK_Font Font;
  bool ParentFont = true;
  TGdiObject FontHandle;
  TVOK_Color Color = TVOK_Color::BtnFace;
  bool ParentColor = true;
  TVOK_Cursor Cursor = TVOK_Cursor::Default;
  // The lines of the control's own hint; a control with none shows its parent's.
  std::vector<std::string> HintLines;

  // The window part at the top of this one's parents: its form's, or its own once its form
  // has gone.
  const TWin32ControlNative& TopLevel() const;
  TWin32ControlNative& TopLevel();
  // Whether the events of this control are held back: its form is going (taken down, or
  // its menu bar taken away while its owner may be half taken down already).
  bool EventsHeld() const { return TopLevel().Going(); }
  // The tooltip of the control's form, or none.
  TToolTip* FormToolTip() { return TopLevel().OwnToolTip(); }
  const TToolTip* FormToolTip() const { return TopLevel().OwnToolTip(); }

  // Gives the window the font in effect, scaled to its DPI.
  virtual void ApplyFont();
  // Takes the size its content gives it (a label's text, an image's picture), after its
  // bounds, its font or its scale changed.
  virtual void FitContent() {}
  // The messages only this kind's window handles; true when it has handled Message.
  virtual bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result);
  // A notification (WM_COMMAND) the control's window sends its parent.
  virtual void Notified(WORD /*Notification*/) {}
  // A command of the menu bar (WM_COMMAND with no control): only a form has them.
  virtual void Command(UINT /*Id*/) {}
  // Whether WM_ERASEBKGND fills the window with its colour.
  virtual bool ErasesBackground() const { return true; }
  // Enter in a tool window presses the focused control, if it is one that Enter presses.
  virtual bool PressedByEnter() const { return false; }
  // A form's: whether the form handled Message, one of its windows' queued messages, as a
  // dialog does (Tab, Enter and the space bar on its button).
  virtual bool DialogMessage(MSG& /*Message*/) { return false; }
  // A form's tooltip, which shows the hints of its controls; none for a control.
  virtual TToolTip* OwnToolTip() { return nullptr; }
  virtual const TToolTip* OwnToolTip() const { return nullptr; }
  // A form's: whether it is being taken down.
  virtual bool Going() const { return false; }
  // Its window is being destroyed (WM_NCDESTROY), by the native or by the system: a form's
  // goes with the form that owns it.
  virtual void WindowDestroyed() {}

protected:
  TWin32ControlNative() = default;
  ~TWin32ControlNative() = default;
};

// Runs a handler of a component through the application's handler policy, unless the
// events of Native (the control's own, or its form's) are held back.
void Fire(const TVOK_NotifyEvent& Event, TVOK_Object* Sender, const TWin32ControlNative* Native);

// The window part of a control.
TWin32ControlNative& WindowOf(TVOK_Control& Control);
const TWin32ControlNative& WindowOf(const TVOK_Control& Control);

// A window's client size in the layout's units: a container's ClientSize.
TVOK_Size LayoutClientSize(const TWin32ControlNative& Native);

HINSTANCE Instance();

// A function of user32 that only later versions of the system have, looked up by name, or
// null where the system has none.
FARPROC User32Procedure(const char* Name);
template <class TFunction>
TFunction User32Function(const char* Name) {
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(User32Procedure(Name)));
}

// The window part of one of our windows or controls (a window property), or null; tying
// it to its window.
TWin32ControlNative* NativeOfWindow(HWND Window);
void AttachNative(HWND Window, TWin32ControlNative* Native);
void DetachNative(HWND Window);

// The system's text for the error code Error ("Invalid window handle."), or its number.
std::string SystemErrorText(DWORD Error);
// Throws std::runtime_error: What, then the system's text of Error, or of the thread's
// last error.
[[noreturn]] void ThrowSystemError(const std::string& What, DWORD Error);
[[noreturn]] void ThrowLastError(const std::string& What);

// A length in the layout's units scaled to a window part's DPI and back.
int ToDevice(const TWin32ControlNative& Native, int Value);
int ToLayout(const TWin32ControlNative& Native, int Value);

// Moves and sizes a control's window to its bounds, scaled.
void ApplyBounds(const TWin32ControlNative& Native);

// The system colour of a layout colour, a brush of it for painting into DC, and the
// colour a control shows: its own, or its parent's while it has none of its own.
COLORREF ColorRef(TVOK_Color Color);
HBRUSH PaintBrush(HDC DC, TVOK_Color Color);
TVOK_Color EffectiveColor(const TWin32ControlNative& Native);

// Presses on a panel or an image: OnClick runs when the left button goes down and up
// again on it.
class TWin32Clickable {
public:
  bool ClickMessage(TWin32ControlNative& Native, UINT Message, LPARAM LParam);

private:
  bool FLeftButtonDown = false;
};

}  // namespace VOK_Win32

// A control's window, for the platform's own code and its tests.
HWND VOK_WindowHandle(const TVOK_Control& Control);

// Dots per inch of a window (96 where the system cannot tell), and a length in the
// layout's units scaled to it and back.
UINT VOK_WindowDpi(HWND Window);
int VOK_ScaleToDevice(int Value, UINT Dpi);
int VOK_ScaleToLayout(int Value, UINT Dpi);
