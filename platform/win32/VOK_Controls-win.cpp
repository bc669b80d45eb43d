// SPDX-License-Identifier: BSD-3-Clause
// What every control does on Win32: its window made in its parent's and destroyed, its
// bounds, visibility, tooltip, font and colour.
#include "platform/win32/VOK_Controls-win.h"

#include <algorithm>

#include "platform/win32/VOK_ToolTips-win.h"

namespace VOK_Win32 {

namespace {

// The children that follow a control's font take it again, and theirs theirs.
void FollowParentFont(TWin32ControlNative& Native) {
  for (TWin32ControlNative* child : Native.Children) {
    // A child with a font of its own ends the descent: what lies below it follows that child, not
    // Native.
    if (child->ParentFont) {
      child->Font = Native.Font;
      child->ApplyFont();
      child->FitContent();
      FollowParentFont(*child);
    }
  }
}

}  // namespace

// The control's own hint is not read yet: it has none while it is being made.
void CreateChildWindow(TWin32ControlNative& Native, TVOK_Container& Parent, const char* ClassName, DWORD Style,
                       DWORD ExStyle) {
  TWin32ControlNative& parent = WindowOf(Parent);
  Native.Parent = &parent;
  Native.Font = parent.Font;
  Native.Handle = CreateWindowExA(ExStyle, ClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 0,
                                  0, parent.Handle, nullptr, Instance(), &Native);
  if (Native.Handle == nullptr) {
    Native.Parent = nullptr;
    ThrowLastError("Cannot create a window of the class " + std::string(ClassName));
  }
  AttachNative(Native.Handle, &Native);
  Native.ApplyFont();
  parent.Children.push_back(&Native);
  RefreshTools(Native);
}

void EndControl(TWin32ControlNative& Native) {
  if (Native.Parent != nullptr) {
    if (TToolTip* toolTip = Native.FormToolTip()) {
      toolTip->Remove(Native);
    }
    auto& siblings = Native.Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &Native), siblings.end());
    Native.Parent = nullptr;
  }
  if (Native.Handle != nullptr) {
    DetachNative(Native.Handle);
    DestroyWindow(Native.Handle);
    Native.Handle = nullptr;
  }
}

void SetControlBounds(TWin32ControlNative& Native, const TVOK_Rect& Bounds) {
  Native.LayoutBounds = Bounds;
  ApplyBounds(Native);
  Native.FitContent();
}

bool ControlVisible(const TWin32ControlNative& Native) {
  return (GetWindowLongPtrA(Native.Handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void SetControlFont(TWin32ControlNative& Native, const TVOK_Font& Font) {
  Native.Font = Font;
  Native.ParentFont = false;
  Native.ApplyFont();
  Native.FitContent();
  FollowParentFont(Native);
  InvalidateRect(Native.Handle, nullptr, TRUE);
}

void SetControlColor(TWin32ControlNative& Native, TVOK_Color Color) {
  Native.Color = Color;
  Native.ParentColor = false;
  RedrawWindow(Native.Handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace VOK_Win32
