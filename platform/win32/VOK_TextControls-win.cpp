// SPDX-License-Identifier: BSD-3-Clause
// Labels and push buttons on Win32.
#include "platform/win32/VOK_TextControls-win.h"

#include "platform/VOK_FormsRules.h"
#include "platform/win32/VOK_Controls-win.h"

namespace VOK_Win32 {

// ----- Label

// The caption's extent in the label's font, in the layout's units; rounded up, so that
// the scaled size holds the whole text again.
TVOK_Size TWin32LabelNative::TextExtent(const std::string& Caption) const {
  HDC dc = GetDC(Handle);
  const HGDIOBJ before = SelectObject(dc, FontHandle.Get());
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, Caption.c_str(), static_cast<int>(Caption.size()), &extent);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(Handle, dc);
  const int dpi = static_cast<int>(VOK_WindowDpi(Handle));
  return {(extent.cx * 96 + dpi - 1) / dpi, (metrics.tmHeight * 96 + dpi - 1) / dpi};
}

void TWin32LabelNative::FitContent() {
  if (!AutoSize || Handle == nullptr || Control == nullptr) {
    return;
  }
  const std::string& caption = static_cast<const TVOK_Label*>(Control)->Caption();
  LayoutBounds = VOK_AutoSizedBounds(LayoutBounds, TextExtent(caption), Alignment);
  ApplyBounds(*this);
}

void TWin32LabelNative::SetCaption(const std::string& Caption) {
  SetWindowTextA(Handle, Caption.c_str());
  FitContent();
}

void TWin32LabelNative::Notified(WORD Notification) {
  if (Notification == STN_CLICKED) {
    Fire(Control->OnClick, Control, this);
  }
}

void TWin32LabelNative::ApplyStyle() {
  DWORD style = SS_NOTIFY | SS_NOPREFIX;
  style |= Alignment == TVOK_Alignment::RightJustify ? SS_RIGHT : SS_LEFTNOWORDWRAP;
  if (Layout == TVOK_TextLayout::Center) {
    style |= SS_CENTERIMAGE;
  }
  const LONG_PTR before = GetWindowLongPtrA(Handle, GWL_STYLE);
  constexpr LONG_PTR kTextStyles = SS_TYPEMASK | SS_CENTERIMAGE | SS_NOTIFY | SS_NOPREFIX;
  SetWindowLongPtrA(Handle, GWL_STYLE, (before & ~kTextStyles) | static_cast<LONG_PTR>(style));
  InvalidateRect(Handle, nullptr, TRUE);
}

// ----- Button

void TWin32ButtonNative::SetCaption(const std::string& Caption) { SetWindowTextA(Handle, Caption.c_str()); }

void TWin32ButtonNative::Notified(WORD Notification) {
  if (Notification == BN_CLICKED) {
    Fire(Control->OnClick, Control, this);
  }
}

}  // namespace VOK_Win32

using VOK_Win32::TWin32ButtonNative;
using VOK_Win32::TWin32LabelNative;

namespace {

TWin32LabelNative& LabelNative(const TVOK_Label& Label) {
  return static_cast<TWin32LabelNative&>(VOK_Win32::NativeOf(Label));
}

}  // namespace

TVOK_Label::TVOK_Label(TVOK_Container& Parent)
    : TVOK_Control(
          VOK_Win32::MakeChild<TWin32LabelNative>(Parent, "STATIC", SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP)) {
  VOK_Win32::NativeOf(*this).FitContent();
}

void TVOK_Label::SetAlignment(TVOK_Alignment Alignment) {
  LabelNative(*this).Alignment = Alignment;
  LabelNative(*this).ApplyStyle();
}

void TVOK_Label::SetLayout(TVOK_TextLayout Layout) {
  LabelNative(*this).Layout = Layout;
  LabelNative(*this).ApplyStyle();
}

void TVOK_Label::SetAutoSize(bool AutoSize) {
  LabelNative(*this).AutoSize = AutoSize;
  VOK_Win32::NativeOf(*this).FitContent();
}

// ----- Button

TVOK_Button::TVOK_Button(TVOK_Container& Parent)
    : TVOK_Control(VOK_Win32::MakeChild<TWin32ButtonNative>(Parent, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP)) {}

void TVOK_Button::SetFocus() { ::SetFocus(VOK_WindowHandle(*this)); }

bool TVOK_Button::Focused() const { return GetFocus() == VOK_WindowHandle(*this); }

void TVOK_Button::Click() { VOK_Win32::Fire(OnClick, this, &VOK_Win32::NativeOf(*this)); }
