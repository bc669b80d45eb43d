// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native side of the components on Win32: every component's (the form it belongs to),
// and every control's: its window, its place among its parent's children, its bounds,
// font, colour and cursor. Each kind adds its own fields and behaviour in a subclass (the
// kind's header) and implements its kind's calls of VOK_FormsNative.h; the window procedure
// asks the native through the virtual functions here.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsNative.h"

class TWin32FormNative;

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

// Every component: the native of the form it belongs to (a form's is itself), whose
// window its messages come to.
class TWin32Native : public TVOK_Native {
public:
  TWin32FormNative* Form = nullptr;
};

// Every control, forms among them.
class TWin32ControlNative : public TWin32Native, public virtual TVOK_ControlNative {
public:
  // The control's window, or none.
  HWND Handle = nullptr;
  // The control this is the native side of; cleared while it is being destroyed, so that
  // no event reaches a half-destroyed form.
  TVOK_Control* Control = nullptr;
  // The native of the container a control sits in (none for a form).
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

  // The bounds in the layout's units (a form's: its outer frame on the desktop).
  TVOK_Rect Bounds() const override { return LayoutBounds; }
  void SetBounds(const TVOK_Rect& NewBounds) override;
  // VOK_ToolTips-win.cpp: the tools of the control and of those below it take the hints
  // anew (each its own, or the nearest one up its parents).
  void SetHintLines(const std::vector<std::string>& Lines) override;
  virtual void SetVisible(bool Visible);
  // Gives the window the font in effect, scaled to its DPI.
  virtual void ApplyFont();
  // Takes the size its content gives it (a label's text, an image's picture), after its
  // bounds, its font or its scale changed.
  virtual void FitContent() {}
  // The messages only this kind's window handles; true when it has handled Message.
  virtual bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result);
  // A notification (WM_COMMAND) the control's window sends its parent.
  virtual void Notified(WORD /*Notification*/) {}
  // Whether WM_ERASEBKGND fills the window with its colour.
  virtual bool ErasesBackground() const { return true; }
  // Enter in a tool window presses the focused control, if it is one that Enter presses.
  virtual bool PressedByEnter() const { return false; }
};

// Runs a handler of a component through the application's handler policy, unless the
// component's form is being taken down.
void VOK_Fire(const TVOK_NotifyEvent& Event, TVOK_Object* Sender, const TWin32Native* Native);

// The Win32 native of a control, and its window.
TWin32ControlNative& VOK_Win32Native(const TVOK_Control& Control);
HWND VOK_WindowHandle(const TVOK_Control& Control);

// A window's client size in the layout's units: a container's ClientSize.
TVOK_Size VOK_LayoutClientSize(const TWin32ControlNative& Native);

HINSTANCE VOK_Instance();

// The native of one of our windows or controls (a window property), or null; tying a
// native to its window.
TWin32ControlNative* VOK_NativeOfWindow(HWND Window);
void VOK_AttachNative(HWND Window, TWin32ControlNative* Native);
void VOK_DetachNative(HWND Window);

// Dots per inch of a window (96 where the system cannot tell), and a length in the
// layout's units scaled to it and back.
UINT VOK_WindowDpi(HWND Window);
int VOK_ScaleToDevice(int Value, UINT Dpi);
int VOK_ScaleToLayout(int Value, UINT Dpi);
int VOK_ToDevice(const TWin32ControlNative& Native, int Value);
int VOK_ToLayout(const TWin32ControlNative& Native, int Value);

// Moves and sizes a control's window to its bounds, scaled.
void VOK_ApplyBounds(const TWin32ControlNative& Native);

// The system colour of a layout colour, a brush of it for painting into DC, and the
// colour a control shows: its own, or its parent's while it has none of its own.
COLORREF VOK_ColorRef(TVOK_Color Color);
HBRUSH VOK_PaintBrush(HDC DC, TVOK_Color Color);
TVOK_Color VOK_EffectiveColor(const TWin32ControlNative& Native);

// Presses on a panel or an image: OnClick runs when the left button goes down and up
// again on it.
class TWin32Clickable {
public:
  bool ClickMessage(TWin32ControlNative& Native, UINT Message, LPARAM LParam);

private:
  bool FLeftButtonDown = false;
};
