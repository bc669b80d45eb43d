// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native side every component has on Win32: its window, the form it belongs to, its
// place among its parent's children, its bounds, font, colour and cursor. Each kind adds
// its own fields and behaviour in a subclass (the kind's header); the window procedure
// asks the native through the virtual functions here.

#include <windows.h>

#include <vector>

#include "platform/VOK_Forms.h"

class TVOK_Win32Form;

// A GDI object owned by one native, deleted with it or when it is replaced.
class TVOK_GdiObject {
public:
  TVOK_GdiObject() = default;
  ~TVOK_GdiObject() { Reset(); }
  TVOK_GdiObject(const TVOK_GdiObject&) = delete;
  TVOK_GdiObject& operator=(const TVOK_GdiObject&) = delete;
  void Reset(HGDIOBJ Object = nullptr);
  HGDIOBJ Get() const { return FObject; }

private:
  HGDIOBJ FObject = nullptr;
};

struct TVOK_Native {
  TVOK_Native() = default;
  virtual ~TVOK_Native() = default;
  TVOK_Native(const TVOK_Native&) = delete;
  TVOK_Native& operator=(const TVOK_Native&) = delete;

  // The control's window (forms and controls), or none.
  HWND Handle = nullptr;
  // The control this is the native side of; cleared while it is being destroyed, so that
  // no event reaches a half-destroyed form.
  TVOK_Control* Control = nullptr;
  // The native of the form the component belongs to (a form's is itself), and of the
  // container a control sits in (none for a form).
  TVOK_Win32Form* Form = nullptr;
  TVOK_Native* Parent = nullptr;
  std::vector<TVOK_Native*> Children;

  // Controls: the bounds in the layout's units, the font and colours in effect. A control
  // that has been given no font or colour of its own follows its parent's.
  TVOK_Rect Bounds;
  TVOK_Font Font;
  bool ParentFont = true;
  TVOK_GdiObject FontHandle;
  TVOK_Color Color = TVOK_Color::BtnFace;
  bool ParentColor = true;
  TVOK_Cursor Cursor = TVOK_Cursor::Default;

  // The bounds in the layout's units (a form's: its outer frame on the desktop).
  virtual TVOK_Rect BoundsRect() const { return Bounds; }
  virtual void SetBounds(const TVOK_Rect& Bounds);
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
void VOK_Fire(const TVOK_NotifyEvent& Event, TVOK_Object* Sender, const TVOK_Native* Native);

HINSTANCE VOK_Instance();

// The native of one of our windows or controls (a window property), or null; tying a
// native to its window.
TVOK_Native* VOK_NativeOfWindow(HWND Window);
void VOK_AttachNative(HWND Window, TVOK_Native* Native);
void VOK_DetachNative(HWND Window);

// Dots per inch of a window (96 where the system cannot tell), and a length in the
// layout's units scaled to it and back.
UINT VOK_WindowDpi(HWND Window);
int VOK_ScaleToDevice(int Value, UINT Dpi);
int VOK_ScaleToLayout(int Value, UINT Dpi);
int VOK_ToDevice(const TVOK_Native& Native, int Value);
int VOK_ToLayout(const TVOK_Native& Native, int Value);

// Moves and sizes a control's window to its bounds, scaled.
void VOK_ApplyBounds(const TVOK_Native& Native);

// The system colour of a layout colour, a brush of it for painting into DC, and the
// colour a control shows: its own, or its parent's while it has none of its own.
COLORREF VOK_ColorRef(TVOK_Color Color);
HBRUSH VOK_PaintBrush(HDC DC, TVOK_Color Color);
TVOK_Color VOK_EffectiveColor(const TVOK_Native& Native);

// Presses on a panel or an image: OnClick runs when the left button goes down and up
// again on it.
class TVOK_Clickable {
public:
  bool ClickMessage(TVOK_Native& Native, UINT Message, LPARAM LParam);

private:
  bool FLeftButtonDown = false;
};
