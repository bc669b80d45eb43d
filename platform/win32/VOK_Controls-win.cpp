// SPDX-License-Identifier: BSD-3-Clause
// What every control does on Win32: its window made in its parent's, its visibility, its
// font, colour and cursor (its bounds and hint: VOK_Forms.cpp over its native).
#include "platform/win32/VOK_Controls-win.h"

#include <algorithm>
#include <string>

#include "platform/win32/VOK_ToolTips-win.h"

using VOK_Win32::NativeOf;
using VOK_Win32::TWin32ControlNative;

void VOK_Win32::CreateChildWindow(TWin32ControlNative& Native, TVOK_Container& Parent, const char* ClassName,
                                  DWORD Style, DWORD ExStyle) {
  TWin32ControlNative& parent = NativeOf(Parent);
  Native.Parent = &parent;
  Native.Font = parent.Font;
  Native.Handle = CreateWindowExA(ExStyle, ClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 0,
                                  0, parent.Handle, nullptr, Instance(), &Native);
  if (Native.Handle == nullptr) {
    ThrowLastError("Cannot create a window of the class " + std::string(ClassName));
  }
  AttachNative(Native.Handle, &Native);
  Native.ApplyFont();
  parent.Children.push_back(&Native);
}

namespace {

// The children that follow a control's font take it again, and theirs theirs.
void FollowParentFont(TWin32ControlNative& Native) {
  for (TWin32ControlNative* child : Native.Children) {
    if (child->ParentFont) {
      child->Font = Native.Font;
      child->ApplyFont();
      child->FitContent();
      FollowParentFont(*child);
    }
  }
}

}  // namespace

TVOK_Control::TVOK_Control(std::unique_ptr<TVOK_Native> Native) : FNative(std::move(Native)) {
  TWin32ControlNative& native = NativeOf(*this);
  native.Control = this;
  VOK_Win32::RefreshTools(native);
}

TVOK_Control::~TVOK_Control() {
  TWin32ControlNative& native = NativeOf(*this);
  native.Control = nullptr;
  if (native.Parent != nullptr) {
    if (const VOK_Win32::TToolTip* toolTip = native.FormToolTip()) {
      toolTip->Remove(native);
    }
    auto& siblings = native.Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &native), siblings.end());
  }
  if (native.Handle != nullptr) {
    VOK_Win32::DetachNative(native.Handle);
    DestroyWindow(native.Handle);
    native.Handle = nullptr;
  }
}

bool TVOK_Control::Visible() const {
  return (GetWindowLongPtrA(VOK_WindowHandle(*this), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TVOK_Control::SetVisible(bool Visible) { NativeOf(*this).SetVisible(Visible); }

void TVOK_Control::SetFont(const TVOK_Font& Font) {
  TWin32ControlNative& native = NativeOf(*this);
  native.Font = Font;
  native.ParentFont = false;
  native.ApplyFont();
  native.FitContent();
  FollowParentFont(native);
  InvalidateRect(native.Handle, nullptr, TRUE);
}

void TVOK_Control::SetColor(TVOK_Color Color) {
  TWin32ControlNative& native = NativeOf(*this);
  native.Color = Color;
  native.ParentColor = false;
  RedrawWindow(native.Handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) { NativeOf(*this).Cursor = Cursor; }
