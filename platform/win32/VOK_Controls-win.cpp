// SPDX-License-Identifier: BSD-3-Clause
// What every control does on Win32: its window made in its parent's, its bounds and
// visibility, its hint, font, colour and cursor, and a container's client area.
#include "platform/win32/VOK_Controls-win.h"

#include <algorithm>

#include "platform/win32/VOK_Form-win.h"
#include "platform/win32/VOK_ToolTips-win.h"

void VOK_CreateChildWindow(TVOK_Native& Native, TVOK_Container& Parent, const char* ClassName, DWORD Style,
                           DWORD ExStyle) {
  TVOK_Native& parent = Parent.Native();
  Native.Parent = &parent;
  Native.Form = parent.Form;
  Native.Font = parent.Font;
  Native.Handle = CreateWindowExA(ExStyle, ClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 0,
                                  0, parent.Handle, nullptr, VOK_Instance(), &Native);
  VOK_AttachNative(Native.Handle, &Native);
  Native.ApplyFont();
  parent.Children.push_back(&Native);
}

namespace {

// The children that follow a control's font take it again, and theirs theirs.
void FollowParentFont(TVOK_Native& Native) {
  for (TVOK_Native* child : Native.Children) {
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
  FNative->Control = this;
  VOK_RefreshTools(*FNative);
}

TVOK_Control::~TVOK_Control() {
  TVOK_Native& native = *FNative;
  native.Control = nullptr;
  if (native.Parent != nullptr) {
    auto& siblings = native.Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &native), siblings.end());
  }
  if (native.Handle != nullptr) {
    if (native.Form != &native) {
      VOK_RemoveTool(native);
    }
    VOK_DetachNative(native.Handle);
    DestroyWindow(native.Handle);
    native.Handle = nullptr;
  }
}

TVOK_Rect TVOK_Control::BoundsRect() const { return FNative->BoundsRect(); }

void TVOK_Control::SetBounds(int Left, int Top, int Width, int Height) {
  FNative->SetBounds(TVOK_Rect{Left, Top, Width, Height});
}

bool TVOK_Control::Visible() const { return (GetWindowLongPtrA(FNative->Handle, GWL_STYLE) & WS_VISIBLE) != 0; }

void TVOK_Control::SetVisible(bool Visible) { FNative->SetVisible(Visible); }

void TVOK_Control::SetHint(const std::string& Hint) {
  FHint = Hint;
  VOK_RefreshTools(*FNative);
}

void TVOK_Control::SetFont(const TVOK_Font& Font) {
  TVOK_Native& native = *FNative;
  native.Font = Font;
  native.ParentFont = false;
  native.ApplyFont();
  native.FitContent();
  FollowParentFont(native);
  InvalidateRect(native.Handle, nullptr, TRUE);
}

void TVOK_Control::SetColor(TVOK_Color Color) {
  FNative->Color = Color;
  FNative->ParentColor = false;
  RedrawWindow(FNative->Handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TVOK_Control::SetCursor(TVOK_Cursor Cursor) { FNative->Cursor = Cursor; }

int TVOK_Container::ClientWidth() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  return VOK_ToLayout(Native(), client.right);
}

int TVOK_Container::ClientHeight() const {
  RECT client{};
  GetClientRect(Native().Handle, &client);
  return VOK_ToLayout(Native(), client.bottom);
}
