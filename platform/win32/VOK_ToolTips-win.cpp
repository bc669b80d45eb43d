// SPDX-License-Identifier: BSD-3-Clause
// Tooltips on Win32: the common controls' tooltip window of each form, one tool for each
// control that shows a hint, subclassing the control so the tooltip sees its mouse.
#include "platform/win32/VOK_ToolTips-win.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Native-win.h"

namespace VOK_Win32 {

namespace {

constexpr int kToolTipMaxWidth = 2000;  // device pixels; lets the tooltip break at line ends

// The text a control's tool shows: its own hint lines, or the nearest ones up its parents.
std::string ToolTextOf(const TWin32ControlNative& Native) {
  for (const TWin32ControlNative* native = &Native; native != nullptr; native = native->Parent) {
    if (!native->HintLines.empty()) {
      return VOK_ToolTipText(native->HintLines);
    }
  }
  return std::string();
}

// A tool of the tooltip is known by the control's window and its parent's.
TTTOOLINFOA ToolOf(const TWin32ControlNative& Tool) {
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = Tool.Parent != nullptr ? Tool.Parent->Handle : Tool.Handle;
  info.uId = reinterpret_cast<UINT_PTR>(Tool.Handle);
  return info;
}

}  // namespace

TToolTip::TToolTip(HWND Form)
    : FHandle(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Form, nullptr,
                              Instance(), nullptr)) {
  if (FHandle == nullptr) {
    ThrowLastError("Cannot create the tooltip of a window");
  }
  SendMessageA(FHandle, TTM_SETMAXTIPWIDTH, 0, kToolTipMaxWidth);
}

TToolTip::~TToolTip() {
  if (FHandle != nullptr) {
    DestroyWindow(FHandle);
  }
}

void TToolTip::SetTool(const TWin32ControlNative& Tool) {
  if (FHandle == nullptr || Tool.Handle == nullptr) {
    return;
  }
  TTTOOLINFOA info = ToolOf(Tool);
  SendMessageA(FHandle, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  KeepHintHidePause();
  std::string text = ToolTextOf(Tool);
  if (!text.empty()) {
    info.lpszText = text.data();
    SendMessageA(FHandle, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void TToolTip::Refresh(const TWin32ControlNative& Native) {
  SetTool(Native);
  for (const TWin32ControlNative* child : Native.Children) {
    Refresh(*child);
  }
}

void TToolTip::Remove(const TWin32ControlNative& Native) {
  if (FHandle == nullptr || Native.Handle == nullptr) {
    return;
  }
  TTTOOLINFOA info = ToolOf(Native);
  SendMessageA(FHandle, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void TToolTip::KeepHintHidePause() {
  if (FHandle != nullptr && Application != nullptr) {
    SendMessageA(FHandle, TTM_SETDELAYTIME, TTDT_AUTOPOP,
                 MAKELPARAM(std::clamp(Application->HintHidePause(), 0, 32767), 0));
  }
}

void TToolTip::Suspend(bool Suspended) {
  if (FHandle == nullptr) {
    return;
  }
  SendMessageA(FHandle, TTM_POP, 0, 0);
  SendMessageA(FHandle, TTM_ACTIVATE, !Suspended, 0);
}

void RefreshTools(TWin32ControlNative& Native) {
  if (TToolTip* toolTip = Native.FormToolTip()) {
    toolTip->Refresh(Native);
  }
}

}  // namespace VOK_Win32

std::string VOK_ToolTipText(const std::vector<std::string>& Lines) {
  std::string text;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    text += i == 0 ? Lines[i] : "\r\n" + Lines[i];
  }
  return text;
}
