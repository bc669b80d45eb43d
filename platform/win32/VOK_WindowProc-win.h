// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window classes of the forms and of our own controls, and their one window
// procedure, which hands each message to the native of the window it is for.

#include <windows.h>

inline constexpr char kSizeableFormClass[] = "VistrelSizeableForm";
inline constexpr char kToolWindowClass[] = "VistrelToolWindow";
inline constexpr char kPanelClass[] = "VistrelPanel";
inline constexpr char kOpenGLPanelClass[] = "VistrelOpenGLPanel";
inline constexpr char kImageClass[] = "VistrelImage";

LRESULT CALLBACK VOK_ControlWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
