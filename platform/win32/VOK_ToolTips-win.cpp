// SPDX-License-Identifier: BSD-3-Clause
// Tooltips on Win32: the common controls' tooltip window of each form, one tool for each
// control that shows a hint, subclassing the control so the tooltip sees its mouse.
#include "platform/win32/VOK_ToolTips-win.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsRules.h"
#include "platform/win32/VOK_Form-win.h"
#include "platform/win32/VOK_Native-win.h"

namespace {

constexpr int kToolTipMaxWidth = 2000;  // device pixels; lets the tooltip break at line ends

// The hint a control shows: its own, or the nearest one up its parents.
std::string EffectiveHint(const TWin32ControlNative& Native) {
  for (const TWin32ControlNative* native = &Native; native != nullptr; native = native->Parent) {
    if (native->Control != nullptr && !native->Control->Hint().empty()) {
      return native->Control->Hint();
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

void SetTool(const TWin32FormNative& Form, const TWin32ControlNative& Tool) {
  if (Form.ToolTip == nullptr || Tool.Handle == nullptr) {
    return;
  }
  TTTOOLINFOA info = ToolOf(Tool);
  SendMessageA(Form.ToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  VOK_KeepHintHidePause(Form);
  std::string text = VOK_ToolTipText(EffectiveHint(Tool));
  if (!text.empty()) {
    info.lpszText = text.data();
    SendMessageA(Form.ToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void RefreshToolsBelow(const TWin32FormNative& Form, const TWin32ControlNative& Native) {
  SetTool(Form, Native);
  for (const TWin32ControlNative* child : Native.Children) {
    RefreshToolsBelow(Form, *child);
  }
}

}  // namespace

std::string VOK_ToolTipText(const std::string& Hint) {
  std::string text;
  const std::vector<std::string> lines = VOK_HintLines(Hint);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += i == 0 ? lines[i] : "\r\n" + lines[i];
  }
  return text;
}

HWND VOK_FormToolTip(const TVOK_Form& Form) { return VOK_FormNative(Form).ToolTip; }

HWND VOK_CreateToolTip(HWND Form) {
  const HWND toolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                       WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, Form, nullptr, VOK_Instance(), nullptr);
  SendMessageA(toolTip, TTM_SETMAXTIPWIDTH, 0, kToolTipMaxWidth);
  return toolTip;
}

// The lines are taken again from the hints: a control without a hint of its own shows
// the one above it, so the tools below change with it.
void TWin32ControlNative::SetHintLines(const std::vector<std::string>& /*Lines*/) { VOK_RefreshTools(*this); }

void VOK_RefreshTools(const TWin32ControlNative& Native) {
  if (Native.Form != nullptr) {
    RefreshToolsBelow(*Native.Form, Native);
  }
}

void VOK_RemoveTool(const TWin32ControlNative& Native) {
  if (Native.Form == nullptr || Native.Form->ToolTip == nullptr || Native.Handle == nullptr) {
    return;
  }
  TTTOOLINFOA info = ToolOf(Native);
  SendMessageA(Native.Form->ToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void VOK_KeepHintHidePause(const TWin32FormNative& Form) {
  if (Form.ToolTip != nullptr && Application != nullptr) {
    SendMessageA(Form.ToolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP,
                 MAKELPARAM(std::clamp(Application->HintHidePause(), 0, 32767), 0));
  }
}

void VOK_SuspendToolTip(const TWin32FormNative& Form, bool Suspended) {
  if (Form.ToolTip != nullptr) {
    SendMessageA(Form.ToolTip, TTM_POP, 0, 0);
    SendMessageA(Form.ToolTip, TTM_ACTIVATE, !Suspended, 0);
  }
}
