// SPDX-License-Identifier: BSD-3-Clause
// Forms on Win32: the top-level window and its tooltip made and taken down, and the
// messages only a form's window handles (resizing, closing, timers, activation, menus,
// a change of DPI).
#include "platform/win32/VOK_Form-win.h"

#include <algorithm>

#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_ToolTips-win.h"
#include "platform/win32/VOK_WindowProc-win.h"
#include "platform/win32/VOK_WindowTimer-win.h"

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
    child->Form = nullptr;
    ForgetWindows(*child);
  }
  Native.Children.clear();
}

// The controls and fonts laid out again at a new scale.
void RescaleBelow(TWin32ControlNative& Native) {
  for (TWin32ControlNative* child : Native.Children) {
    child->ApplyFont();
    VOK_ApplyBounds(*child);
    child->FitContent();
    RescaleBelow(*child);
  }
}

}  // namespace

TWin32FormNative::TWin32FormNative(TVOK_BorderStyle BorderStyle) : BorderStyle(BorderStyle) {
  Form = this;
  ParentColor = false;
  ParentFont = false;
  Color = TVOK_Color::BtnFace;
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  // A form made while a main form exists is owned by it: it stays over it and goes with it.
  HWND owner =
      application != nullptr && application->MainForm != nullptr ? application->MainForm->Handle : nullptr;
  CreateWindowExA(
      FormExStyle(BorderStyle), BorderStyle == TVOK_BorderStyle::Sizeable ? kSizeableFormClass : kToolWindowClass,
      "", FormStyle(BorderStyle), CW_USEDEFAULT, CW_USEDEFAULT, 320, 240, owner, nullptr, VOK_Instance(), this);
  ToolTip = VOK_CreateToolTip(Handle);
  if (application != nullptr) {
    application->Forms.push_back(this);
    if (application->MainForm == nullptr) {
      application->MainForm = this;
    }
  }
}

void TWin32FormNative::TakeDown() {
  Control = nullptr;
  TVOK_Application::TNative* application = VOK_ApplicationNative();
  if (application != nullptr) {
    auto& forms = application->Forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (application->MainForm == this) {
      application->MainForm = nullptr;
    }
  }
  for (auto& [id, timer] : Timers) {
    KillTimer(Handle, id);
    VOK_TimerNative(*timer).Form = nullptr;
    VOK_TimerNative(*timer).Due = 0;
  }
  Timers.clear();
  MenuItems.clear();
  if (ToolTip != nullptr) {
    DestroyWindow(ToolTip);
    ToolTip = nullptr;
  }
  if (Handle != nullptr) {
    HWND window = Handle;
    VOK_DetachNative(window);
    Handle = nullptr;
    DestroyWindow(window);
  }
  ForgetWindows(*this);
}

void TWin32FormNative::MenuCommand(UINT Id) {
  const auto item = MenuItems.find(Id);
  if (item != MenuItems.end()) {
    VOK_Fire(item->second->OnClick, item->second, this);
  }
}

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
      if (WParam != SIZE_MINIMIZED && Control != nullptr) {
        auto* form = static_cast<TVOK_Form*>(Control);
        VOK_Fire(form->OnResize, form, this);
      }
      return false;
    case WM_CLOSE:
      if (InModalLoop) {
        ModalResult = TVOK_ModalResult::Cancel;
      } else {
        ShowWindow(Handle, SW_HIDE);
        const TVOK_Application::TNative* application = VOK_ApplicationNative();
        if (application != nullptr && application->MainForm == this) {
          PostQuitMessage(0);
        }
      }
      return true;
    case WM_TIMER: {
      // Behind a modal loop of the system; in the class library's own loops the timer has
      // fired at its due time already and is not due again yet.
      const auto timer = Timers.find(WParam);
      if (timer != Timers.end() && Control != nullptr) {
        VOK_FireTimerIfDue(*timer->second);
      }
      return true;
    }
    case WM_ACTIVATE:
      return LOWORD(WParam) != WA_INACTIVE && FocusFirstControl();
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      // No tooltip over an open menu.
      VOK_SuspendToolTip(*this, Message == WM_ENTERMENULOOP);
      return false;
    case WM_DPICHANGED:
      Rescale(*reinterpret_cast<const RECT*>(LParam));
      return true;
    default:
      return false;
  }
}

void TWin32FormNative::SetCaption(const std::string& Caption) { SetWindowTextA(Handle, Caption.c_str()); }

TWin32FormNative& VOK_FormNative(const TVOK_Form& Form) { return static_cast<TWin32FormNative&>(Form.Native()); }

TWin32FormNative* VOK_FormOfWindow(HWND Window) {
  return dynamic_cast<TWin32FormNative*>(VOK_NativeOfWindow(Window));
}

// ---------------------------------------------------------------------------------------
// TVOK_Form: its making and its end (its caption and its creation's handler are the same
// on every platform: VOK_Forms.cpp)

TVOK_Form::TVOK_Form(TVOK_BorderStyle BorderStyle)
    : TVOK_Container(std::make_unique<TWin32FormNative>(BorderStyle)) {}

TVOK_Form::~TVOK_Form() { VOK_FormNative(*this).TakeDown(); }
