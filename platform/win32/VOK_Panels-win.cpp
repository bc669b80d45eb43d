// SPDX-License-Identifier: BSD-3-Clause
// Panels, the OpenGL panel, the progress bar and the bevel on Win32.
#include "platform/win32/VOK_Panels-win.h"

#include <commctrl.h>

#include "platform/win32/VOK_Controls-win.h"
#include "platform/win32/VOK_WindowProc-win.h"

// ----- Panels

namespace VOK_Win32 {

bool TWin32PanelNative::KindMessage(UINT Message, WPARAM /*WParam*/, LPARAM LParam, LRESULT& Result) {
  Result = 0;
  return FClicks.ClickMessage(*this, Message, LParam);
}

bool TWin32OpenGLPanelNative::KindMessage(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
  if (Message != WM_PAINT) {
    return TWin32PanelNative::KindMessage(Message, WParam, LParam, Result);
  }
  // OpenGL draws the panel; the request is taken and handed to OnPaint.
  ValidateRect(Handle, nullptr);
  if (Control != nullptr) {
    auto* panel = static_cast<TVOK_OpenGLPanel*>(Control);
    VOK_Win32::Fire(panel->OnPaint, panel, this);
  }
  Result = 0;
  return true;
}

}  // namespace VOK_Win32

using VOK_Win32::TWin32OpenGLPanelNative;
using VOK_Win32::TWin32PanelNative;
using VOK_Win32::TWin32ProgressBarNative;

TVOK_Panel::TVOK_Panel(TVOK_Container& Parent)
    : TVOK_Container(VOK_Win32::MakeChild<TWin32PanelNative>(Parent, VOK_Win32::kPanelClass, WS_CLIPCHILDREN,
                                                             WS_EX_CONTROLPARENT)) {
  VOK_Win32::NativeOf(*this).ParentColor = false;
  VOK_Win32::NativeOf(*this).Color = TVOK_Color::BtnFace;
}

TVOK_OpenGLPanel::TVOK_OpenGLPanel(TVOK_Container& Parent)
    : TVOK_Container(
          VOK_Win32::MakeChild<TWin32OpenGLPanelNative>(Parent, VOK_Win32::kOpenGLPanelClass, WS_CLIPCHILDREN)) {
  VOK_Win32::NativeOf(*this).ParentColor = false;
  VOK_Win32::NativeOf(*this).Color = TVOK_Color::Black;
}

int TVOK_OpenGLPanel::PixelWidth() const {
  RECT client{};
  GetClientRect(VOK_WindowHandle(*this), &client);
  return client.right;
}

int TVOK_OpenGLPanel::PixelHeight() const {
  RECT client{};
  GetClientRect(VOK_WindowHandle(*this), &client);
  return client.bottom;
}

bool TVOK_OpenGLPanel::OnScreen() const {
  HWND window = VOK_WindowHandle(*this);
  return window != nullptr && IsWindowVisible(window) != FALSE && IsIconic(GetAncestor(window, GA_ROOT)) == FALSE;
}

// The system asks for every part of the window that it loses with WM_PAINT.
bool TVOK_OpenGLPanel::ShownSettled() const { return OnScreen(); }

// ----- Progress bar

namespace VOK_Win32 {

TVOK_ProgressRange TWin32ProgressBarNative::Range() const {
  return {static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETRANGE, TRUE, 0)),
          static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETRANGE, FALSE, 0))};
}

std::int32_t TWin32ProgressBarNative::Position() const {
  return static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETPOS, 0, 0));
}

void TWin32ProgressBarNative::SetRange(const TVOK_ProgressRange& Range) {
  SendMessageA(Handle, PBM_SETRANGE32, static_cast<WPARAM>(Range.Min), static_cast<LPARAM>(Range.Max));
}

void TWin32ProgressBarNative::SetPosition(std::int32_t Position) {
  SendMessageA(Handle, PBM_SETPOS, static_cast<WPARAM>(Position), 0);
}

}  // namespace VOK_Win32

TVOK_ProgressBar::TVOK_ProgressBar(TVOK_Container& Parent)
    : TVOK_Control(VOK_Win32::MakeChild<TWin32ProgressBarNative>(Parent, PROGRESS_CLASSA, PBS_SMOOTH)) {
  VOK_NativeOf<TVOK_ProgressBarNative>(Native()).SetRange(TVOK_ProgressRange{});
}

// ----- Bevel

TVOK_Bevel::TVOK_Bevel(TVOK_Container& Parent)
    : TVOK_Control(VOK_Win32::MakeChild<VOK_Win32::TWin32BevelNative>(Parent, "STATIC", SS_ETCHEDHORZ)) {}
