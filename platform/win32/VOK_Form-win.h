// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native of a form on Win32: a top-level window of our own class with a tooltip of
// its own, the menu items and timers whose messages come to it, and what its showing and
// its modal loop keep. Made and taken down in VOK_Form-win.cpp, placed in
// VOK_FormPlacement-win.cpp, shown in VOK_FormShow-win.cpp.

#include <windows.h>

#include <map>
#include <string>

#include "platform/win32/VOK_Native-win.h"

class TWin32FormNative final : public TWin32ControlNative, public TVOK_ContainerNative, public TVOK_CaptionNative {
public:
  explicit TWin32FormNative(TVOK_BorderStyle BorderStyle);

  TVOK_BorderStyle BorderStyle;
  HWND ToolTip = nullptr;
  bool CentredOnDesktop = false;
  bool ShownBefore = false;
  // The state a hidden form takes when it is shown.
  TVOK_WindowState HiddenState = TVOK_WindowState::Normal;
  bool InModalLoop = false;
  TVOK_ModalResult ModalResult = TVOK_ModalResult::None;
  // The menu items and timers whose WM_COMMAND and WM_TIMER come to this window.
  std::map<UINT, TVOK_MenuItem*> MenuItems;
  std::map<UINT_PTR, TVOK_WindowTimer*> Timers;

  // VOK_FormPlacement-win.cpp: the outer frame on the desktop.
  TVOK_Rect Bounds() const override;
  void SetBounds(const TVOK_Rect& Outer) override;
  // VOK_Form-win.cpp: the area inside the frame and below the menu bar, and the caption.
  TVOK_Size ClientSize() const override { return VOK_LayoutClientSize(*this); }
  void SetCaption(const std::string& Caption) override;
  // VOK_FormShow-win.cpp: showing it is TVOK_Form::Show.
  void SetVisible(bool Visible) override;
  // A form's own window takes no font; its controls do.
  void ApplyFont() override {}
  bool KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

  // Runs the OnClick of the menu item with the command Id.
  void MenuCommand(UINT Id);
  // Takes the form down as TVOK_Form goes: out of the application's forms, its timers
  // stopped, its windows destroyed and its controls' forgotten.
  void TakeDown();

private:
  void Rescale(const RECT& Suggested);
  bool FocusFirstControl();
};

// The native side of a form.
TWin32FormNative& VOK_FormNative(const TVOK_Form& Form);

// The form whose window Window is, or null.
TWin32FormNative* VOK_FormOfWindow(HWND Window);
