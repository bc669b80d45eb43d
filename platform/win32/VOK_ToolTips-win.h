// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The hints on Win32: one tooltip window per form, owned by the form, with a tool for
// every control that shows a hint (its own, or the nearest one up its parents).

#include <windows.h>

#include <string>
#include <vector>

namespace VOK_Win32 {

class TWin32ControlNative;

class TToolTip {
public:
  // Makes the tooltip window of the form whose window is Form.
  explicit TToolTip(HWND Form);
  ~TToolTip();
  TToolTip(const TToolTip&) = delete;
  TToolTip& operator=(const TToolTip&) = delete;

  // The tooltip window, or null once it has gone with its form's window.
  HWND Handle() const { return FHandle; }
  // The form's window is being destroyed: the system has destroyed the tooltip window it
  // owns, whose handle may soon name another window; nothing is sent to it from then on.
  void WindowDestroyed() { FHandle = nullptr; }
  // Gives Native and the controls below it the tools their hints make, after a hint
  // changed or a control was made.
  void Refresh(const TWin32ControlNative& Native);
  // Takes a control's tool out, as the control goes.
  void Remove(const TWin32ControlNative& Native);
  // A tip stays up for the application's hint hide pause.
  void KeepHintHidePause();
  // No tip shows while a menu of the form is open.
  void Suspend(bool Suspended);

private:
  void SetTool(const TWin32ControlNative& Tool);
  HWND FHandle = nullptr;
};

// Gives Native and the controls below it the tools of their form's tooltip, if they are
// in a form.
void RefreshTools(TWin32ControlNative& Native);

}  // namespace VOK_Win32

// The text a tooltip shows for a hint's lines (VOK_HintLines): the lines joined by CR LF.
std::string VOK_ToolTipText(const std::vector<std::string>& Lines);
