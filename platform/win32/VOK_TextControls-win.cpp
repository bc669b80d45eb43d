// SPDX-License-Identifier: BSD-3-Clause
// Labels and push buttons on Win32.
#include "platform/win32/VOK_TextControls-win.h"

#include <memory>
#include <vector>

#include "platform/VOK_FormsRules.h"

namespace VOK_Win32 {

// ----- Label

// The caption's extent in the label's font, in the layout's units; rounded up, so that
// the scaled size holds the whole text again.
TVOK_Size TWin32LabelNative::TextExtent() const {
  // One more char for the closing NUL. The length used below is the one GetWindowTextA returns, as
  // the first may be larger than the text.
  std::vector<char> caption(static_cast<std::size_t>(GetWindowTextLengthA(Handle)) + 1, '\0');
  const int length = GetWindowTextA(Handle, caption.data(), static_cast<int>(caption.size()));
  HDC dc = GetDC(Handle);
  // A fresh device context holds the system font, so the label's own must be selected before
  // measuring; the former one goes back before the release.
  const HGDIOBJ before = SelectObject(dc, FontHandle.Get());
  SIZE extent{0, 0};
  GetTextExtentPoint32A(dc, caption.data(), length, &extent);
  // The height comes from the font and not from the text, so an empty caption still gets the
  // height of one line.
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(Handle, dc);
  const int dpi = static_cast<int>(VOK_WindowDpi(Handle));
  // At 120 dpi a text 51 pixels wide gives (4896 + 119) / 120 = 41 units, which scale back to
  // 51.25 pixels; rounding down to 40 would give 50 and cut the text.
  return {(extent.cx * 96 + dpi - 1) / dpi, (metrics.tmHeight * 96 + dpi - 1) / dpi};
}

void TWin32LabelNative::FitContent() {
  if (!FAutoSize || Handle == nullptr) {
    return;
  }
  LayoutBounds = VOK_AutoSizedBounds(LayoutBounds, TextExtent(), FAlignment);
  ApplyBounds(*this);
}

void TWin32LabelNative::SetCaption(const std::string& Caption) {
  SetWindowTextA(Handle, Caption.c_str());
  // This must follow SetWindowTextA, because TextExtent reads the caption back from the window.
  FitContent();
}

void TWin32LabelNative::SetAlignment(TVOK_Alignment Alignment) {
  FAlignment = Alignment;
  ApplyStyle();
}

void TWin32LabelNative::SetLayout(TVOK_TextLayout Layout) {
  FLayout = Layout;
  ApplyStyle();
}

void TWin32LabelNative::SetAutoSize(bool AutoSize) {
  FAutoSize = AutoSize;
  FitContent();
}

void TWin32LabelNative::Notified(WORD Notification) {
  // STN_CLICKED arrives only while the window has SS_NOTIFY, which is why ApplyStyle sets it each
  // time.
  if (Notification == STN_CLICKED) {
    Fire(Control()->OnClick, Control(), this);
  }
}

void TWin32LabelNative::ApplyStyle() {
  DWORD style = SS_NOTIFY | SS_NOPREFIX;
  // SS_LEFTNOWORDWRAP clips a line that is too long, where SS_RIGHT wraps it.
  style |= FAlignment == TVOK_Alignment::RightJustify ? SS_RIGHT : SS_LEFTNOWORDWRAP;
  if (FLayout == TVOK_TextLayout::Center) {
    style |= SS_CENTERIMAGE;
  }
  const LONG_PTR before = GetWindowLongPtrA(Handle, GWL_STYLE);
  constexpr LONG_PTR kTextStyles = SS_TYPEMASK | SS_CENTERIMAGE | SS_NOTIFY | SS_NOPREFIX;
  // The type is a number in the low bits, not a set of flags, so the old one must be cleared
  // first: SS_RIGHT (2) joined with SS_LEFTNOWORDWRAP (12) would make 14, which is SS_BITMAP. The
  // other bits, such as WS_VISIBLE, stay.
  SetWindowLongPtrA(Handle, GWL_STYLE, (before & ~kTextStyles) | static_cast<LONG_PTR>(style));
  InvalidateRect(Handle, nullptr, TRUE);
}

// ----- Button

void TWin32ButtonNative::SetCaption(const std::string& Caption) { SetWindowTextA(Handle, Caption.c_str()); }

void TWin32ButtonNative::SetFocus() { ::SetFocus(Handle); }

bool TWin32ButtonNative::Focused() const { return GetFocus() == Handle; }

// Runs OnClick directly, with no message sent to the window.
void TWin32ButtonNative::Click() { Fire(Control()->OnClick, Control(), this); }

void TWin32ButtonNative::Notified(WORD Notification) {
  // Comes from the button's own WM_COMMAND, and from Enter in a tool window, where the window
  // procedure passes BN_CLICKED itself.
  if (Notification == BN_CLICKED) {
    Fire(Control()->OnClick, Control(), this);
  }
}

}  // namespace VOK_Win32

// ----- The factory's natives

std::unique_ptr<TVOK_LabelNative> VOK_MakeLabelNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32LabelNative>();
  // These styles match the defaults of FAlignment and FLayout, so ApplyStyle need not run here.
  VOK_Win32::CreateChildWindow(*native, Parent, "STATIC", SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP);
  native->FitContent();
  return native;
}

std::unique_ptr<TVOK_ButtonNative> VOK_MakeButtonNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32ButtonNative>();
  VOK_Win32::CreateChildWindow(*native, Parent, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
  return native;
}
