// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A control's native on Win32: the calls every kind of control shares, written once on its
// window part (TWin32Control), and the making of its window, a child window of the
// parent's of the class the control's kind has, tied to its native and given its parent's
// font.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/VOK_Native-win.h"
#include "platform/win32/VOK_ToolTips-win.h"

namespace VOK_Win32 {

// Makes Native's window as a child of Parent's, visible, of ClassName with Style; throws
// std::runtime_error with the system's reason where it cannot. Native reports its control's
// events once the control has bound itself to it.
void CreateChildWindow(TWin32ControlNative& Native, TVOK_Container& Parent, const char* ClassName, DWORD Style,
                       DWORD ExStyle = 0);

// The calls every control shares, on its window part.
void SetControlBounds(TWin32ControlNative& Native, const TVOK_Rect& Bounds);
bool ControlVisible(const TWin32ControlNative& Native);
void SetControlFont(TWin32ControlNative& Native, const TVOK_Font& Font);
void SetControlColor(TWin32ControlNative& Native, TVOK_Color Color);
// The control goes: out of its parent's children and its form's tooltip, its window
// destroyed. Its native has unbound it first, so its events are no longer reported.
void EndControl(TWin32ControlNative& Native);

// A control's native of kind TKind: the calls every control shares, on its window part.
template <class TKind>
class TWin32Control : public TKind, public TWin32ControlNative {
public:
  TWin32Control() = default;
  ~TWin32Control() override {
    TKind::Unbind();
    EndControl(*this);
  }

  TVOK_PlatformNative& Platform() override { return *this; }
  TVOK_Control* Control() const override { return TKind::BoundControl(); }
  const TVOK_PlatformNative& Platform() const override { return *this; }

  // The bounds in the layout's units (a form's: its outer frame on the desktop).
  TVOK_Rect Bounds() const override { return LayoutBounds; }
  void SetBounds(const TVOK_Rect& NewBounds) override { SetControlBounds(*this, NewBounds); }
  bool Visible() const override { return ControlVisible(*this); }
  void SetVisible(bool Visible) override { ShowWindow(Handle, Visible ? SW_SHOWNA : SW_HIDE); }
  // The tools of the control and of those below it take the hints anew: each its own
  // lines, or the nearest ones up its parents.
  void SetHintLines(const std::vector<std::string>& Lines) override {
    HintLines = Lines;
    RefreshTools(*this);
  }
  void SetFont(const TVOK_Font& NewFont) override { SetControlFont(*this, NewFont); }
  void SetColor(TVOK_Color NewColor) override { SetControlColor(*this, NewColor); }
  void SetCursor(TVOK_Cursor NewCursor) override { Cursor = NewCursor; }
};

}  // namespace VOK_Win32
