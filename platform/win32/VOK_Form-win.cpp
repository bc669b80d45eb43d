// SPDX-License-Identifier: BSD-3-Clause
// Forms on Win32: the top-level window and its tooltip made and taken down, its menu
// commands, and the messages only a form's window handles (resizing, closing, timers,
// activation, menus, a change of DPI).
#include "platform/win32/VOK_Form-win.h"

#include <string>
#include <utility>

#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_WindowProc-win.h"

namespace VOK_Win32 {

namespace {

DWORD FormStyle(TVOK_BorderStyle BorderStyle) {
  return (BorderStyle == TVOK_BorderStyle::Sizeable ? WS_OVERLAPPEDWINDOW : WS_CAPTION | WS_SYSMENU) |
         WS_CLIPCHILDREN;
}

DWORD FormExStyle(TVOK_BorderStyle BorderStyle) {
  return BorderStyle == TVOK_BorderStyle::Sizeable ? 0 : WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
}

// The controls of a form whose window is gone have no window left either.
void ForgetWindows(TWin32ControlNative& Native) {
  for (TWin32ControlNative* child : Native.Children) {
    child->Handle = nullptr;
    child->Parent = nullptr;
    ForgetWindows(*child);
  }
  Native.Children.clear();
}

// The controls and fonts laid out again at a new scale.
void RescaleBelow(TWin32ControlNative& Native) {
  for (TWin32ControlNative* child : Native.Children) {
    child->ApplyFont();
    ApplyBounds(*child);
    child->FitContent();
    RescaleBelow(*child);
  }
}

}  // namespace

TWin32FormNative::TWin32FormNative(TVOK_BorderStyle BorderStyle, TMessageLoop& Loop)
    : FBorderStyle(BorderStyle), FLoop(Loop) {
  ParentColor = false;
  ParentFont = false;
  Color = TVOK_Color::BtnFace;
  // A form made while a main form exists is owned by it: it stays over it and goes with it.
  HWND owner = VOK_MainForm() != nullptr ? VOK_WindowHandle(*VOK_MainForm()) : nullptr;
  const char* windowClass = BorderStyle == TVOK_BorderStyle::Sizeable ? kSizeableFormClass : kToolWindowClass;
  CreateWindowExA(FormExStyle(BorderStyle), windowClass, "", FormStyle(BorderStyle), CW_USEDEFAULT, CW_USEDEFAULT,
                  320, 240, owner, nullptr, Instance(), Window());
  if (Handle == nullptr) {
    ThrowLastError("Cannot create a window of the class " + std::string(windowClass));
  }
  try {
    FToolTip = std::make_unique<TToolTip>(Handle);
  } catch (...) {
    DestroyWindow(Handle);
    throw;
  }
}

TWin32FormNative::~TWin32FormNative() {
  FGoing = true;
  Unbind();
  FLoop.ForgetOwner(*this);
  FCommands.clear();
  FToolTip.reset();
  if (Handle != nullptr) {
    HWND window = Handle;
    DetachNative(window);
    Handle = nullptr;
    DestroyWindow(window);
  }
  ForgetWindows(*this);
}

// A form owned by the main form goes with the main form's window, and the system destroys
// the windows a window owns before it.
void TWin32FormNative::WindowDestroyed() {
  FLoop.ForgetOwner(*this);
  if (FToolTip != nullptr) {
    FToolTip->WindowDestroyed();
  }
}

// ----- The menu bar and its commands

void TWin32FormNative::SetMenuBar(HMENU Menu) { SetMenu(Handle, Menu); }

void TWin32FormNative::RemoveMenuBar(HMENU Menu) {
  if (Handle == nullptr || GetMenu(Handle) != Menu) {
    return;
  }
  const bool going = std::exchange(FGoing, true);
  SetMenu(Handle, nullptr);
  FGoing = going;
}

UINT TWin32FormNative::AddCommand(TVOK_MenuItemNative& Item) {
  const UINT id = FNextCommandId++;
  FCommands[id] = &Item;
  return id;
}

void TWin32FormNative::RemoveCommand(UINT Id) { FCommands.erase(Id); }

void TWin32FormNative::Command(UINT Id) {
  const auto item = FCommands.find(Id);
  if (item != FCommands.end()) {
    item->second->Click();
  }
}

// A tool window is a dialog box: Tab moves between its controls, and Enter and the space
// bar press its button.
bool TWin32FormNative::DialogMessage(MSG& Message) {
  return FBorderStyle == TVOK_BorderStyle::ToolWindow && IsDialogMessageA(Handle, &Message);
}

// ----- Its window's messages

// The first control that takes the focus gets it back when the form is activated.
bool TWin32FormNative::FocusFirstControl() {
  HWND first = GetNextDlgTabItem(Handle, nullptr, FALSE);
  if (first == nullptr) {
    return false;
  }
  HWND focus = GetFocus();
  if (focus == nullptr || (focus != first && !IsChild(Handle, focus))) {
    SetFocus(first);
  }
  return true;
}

// The DPI changed (moved to another monitor, or the setting changed): the controls and
// fonts are laid out again at the new scale, then the form takes the size the system
// offers.
void TWin32FormNative::Rescale(const RECT& Suggested) {
  RescaleBelow(*this);
  SetWindowPos(Handle, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
               Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TWin32FormNative::KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  Result = 0;
  switch (Message) {
    case WM_SIZE:
      if (WParam != SIZE_MINIMIZED && Control() != nullptr && BoundForm() != nullptr) {
        Fire(BoundForm()->OnResize, BoundForm(), this);
      }
      return false;
    case WM_CLOSE:
      if (FInModalLoop) {
        FModalClosed = true;
      } else {
        ShowWindow(Handle, SW_HIDE);
        if (BoundForm() != nullptr && VOK_MainForm() == BoundForm()) {
          PostQuitMessage(0);
        }
      }
      return true;
    case WM_TIMER:
      // Behind a modal loop of the system.
      if (Control() != nullptr && !FGoing) {
        FLoop.TimerMessage(Handle, WParam);
      }
      return true;
    case WM_ACTIVATE:
      return LOWORD(WParam) != WA_INACTIVE && FocusFirstControl();
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      // No tooltip over an open menu.
      if (FToolTip != nullptr) {
        FToolTip->Suspend(Message == WM_ENTERMENULOOP);
      }
      return false;
    case WM_DPICHANGED:
      Rescale(*reinterpret_cast<const RECT*>(LParam));
      return true;
    default:
      return false;
  }
}

void TWin32FormNative::SetCaption(const std::string& Caption) { SetWindowTextA(Handle, Caption.c_str()); }

}  // namespace VOK_Win32

std::unique_ptr<TVOK_FormNative> VOK_MakeFormNative(TVOK_BorderStyle BorderStyle) {
  return std::make_unique<VOK_Win32::TWin32FormNative>(BorderStyle, VOK_ApplicationLoop());
}

HWND VOK_FormToolTip(const TVOK_Form& Form) {
  const VOK_Win32::TToolTip* toolTip = VOK_Win32::WindowOf(Form).OwnToolTip();
  return toolTip != nullptr ? toolTip->Handle() : nullptr;
}
