// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window classes of the forms and of our own controls, and their one window
// procedure, which hands each message to the native of the window it is for. A control of
// a class of its own adds the class here.

#include <windows.h>

namespace VOK_Win32 {

inline constexpr char kSizeableFormClass[] = "VistrelSizeableForm";
inline constexpr char kToolWindowClass[] = "VistrelToolWindow";
inline constexpr char kPanelClass[] = "VistrelPanel";
inline constexpr char kOpenGLPanelClass[] = "VistrelOpenGLPanel";
inline constexpr char kImageClass[] = "VistrelImage";

LRESULT CALLBACK ControlWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

// Registers a window class of the program with its icon and the arrow cursor; throws
// std::runtime_error with the system's reason where it cannot.
void RegisterWindowClass(HINSTANCE Instance, HICON Icon, const char* Name, WNDPROC Procedure, UINT Style,
                         HBRUSH Background);
// The classes above, run by ControlWindowProc: registered while the application exists.
void RegisterControlClasses(HINSTANCE Instance, HICON Icon);
void UnregisterControlClasses(HINSTANCE Instance);

}  // namespace VOK_Win32
