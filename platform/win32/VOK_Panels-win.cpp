// SPDX-License-Identifier: BSD-3-Clause
// Panels, the OpenGL panel, the progress bar and the bevel on Win32.
#include "platform/win32/VOK_Panels-win.h"

#include <commctrl.h>

#include <memory>

#include "platform/win32/VOK_WindowProc-win.h"

namespace VOK_Win32 {

// ----- Panels

bool TWin32PanelNative::KindMessage(UINT Message, WPARAM /*WParam*/, LPARAM LParam, LRESULT& Result) {
  // ControlWindowProc offers a message here first and passes the same result on to
  // ContainerMessage when this returns false, so a click that is not taken still gets the shared
  // handling.
  Result = 0;
  return FClicks.ClickMessage(*this, Message, LParam);
}

bool TWin32OpenGLPanelNative::KindMessage(UINT Message, WPARAM /*WParam*/, LPARAM LParam, LRESULT& Result) {
  Result = 0;
  if (Message != WM_PAINT) {
    return FClicks.ClickMessage(*this, Message, LParam);
  }
  // OpenGL draws the panel; the request is taken and handed to OnPaint.
  ValidateRect(Handle, nullptr);
  // The region is already validated by now, so an OnPaint that invalidates the panel gets a fresh
  // WM_PAINT. With no panel bound the request is still answered, or the system would keep sending
  // it.
  if (TVOK_OpenGLPanel* panel = BoundPanel()) {
    Fire(panel->OnPaint, panel, this);
  }
  return true;
}

TVOK_Size TWin32OpenGLPanelNative::PixelSize() const {
  // A client rectangle starts at 0, 0, so right and bottom are the width and height in pixels.
  RECT client{};
  GetClientRect(Handle, &client);
  return {client.right, client.bottom};
}

bool TWin32OpenGLPanelNative::OnScreen() const {
  // The root is asked as well because a minimized form keeps its visible style, and
  // IsWindowVisible alone would still say yes.
  return Handle != nullptr && IsWindowVisible(Handle) != FALSE && IsIconic(GetAncestor(Handle, GA_ROOT)) == FALSE;
}

// The system asks for every part of the window that it loses with WM_PAINT.
bool TWin32OpenGLPanelNative::ShownSettled() const { return OnScreen(); }

// ----- Progress bar

TVOK_ProgressRange TWin32ProgressBarNative::Range() const {
  // TRUE asks for the low limit and FALSE for the high one.
  return {static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETRANGE, TRUE, 0)),
          static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETRANGE, FALSE, 0))};
}

std::int32_t TWin32ProgressBarNative::Position() const {
  return static_cast<std::int32_t>(SendMessageA(Handle, PBM_GETPOS, 0, 0));
}

void TWin32ProgressBarNative::SetRange(const TVOK_ProgressRange& Range) {
  // The 32-bit message is needed because PBM_SETRANGE packs both limits into 16 bits each.
  SendMessageA(Handle, PBM_SETRANGE32, static_cast<WPARAM>(Range.Min), static_cast<LPARAM>(Range.Max));
}

void TWin32ProgressBarNative::SetPosition(std::int32_t Position) {
  SendMessageA(Handle, PBM_SETPOS, static_cast<WPARAM>(Position), 0);
}

}  // namespace VOK_Win32

// ----- The factory's natives

std::unique_ptr<TVOK_ContainerNative> VOK_MakePanelNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32PanelNative>();
  // The colour is set before the window is made, since messages reach the native from WM_NCCREATE
  // on, before CreateChildWindow returns.
  native->ParentColor = false;
  native->Color = TVOK_Color::BtnFace;
  // WS_CLIPCHILDREN keeps the background fill off the controls inside; WS_EX_CONTROLPARENT lets
  // Tab move into them.
  VOK_Win32::CreateChildWindow(*native, Parent, VOK_Win32::kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
  return native;
}

std::unique_ptr<TVOK_OpenGLPanelNative> VOK_MakeOpenGLPanelNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32OpenGLPanelNative>();
  native->ParentColor = false;
  native->Color = TVOK_Color::Black;
  // OpenGL needs WS_CLIPCHILDREN on the window it draws into.
  VOK_Win32::CreateChildWindow(*native, Parent, VOK_Win32::kOpenGLPanelClass, WS_CLIPCHILDREN);
  return native;
}

std::unique_ptr<TVOK_ProgressBarNative> VOK_MakeProgressBarNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32ProgressBarNative>();
  VOK_Win32::CreateChildWindow(*native, Parent, PROGRESS_CLASSA, PBS_SMOOTH);
  return native;
}

std::unique_ptr<TVOK_ControlNative> VOK_MakeBevelNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32BevelNative>();
  // SS_ETCHEDHORZ etches just the top edge, so the bevel is a line. Without SS_NOTIFY the mouse
  // passes through to the window beneath.
  VOK_Win32::CreateChildWindow(*native, Parent, "STATIC", SS_ETCHEDHORZ);
  return native;
}
