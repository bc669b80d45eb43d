// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application object's native side on Win32: the hidden application window, the
// window classes registered while it exists and the message pump.

#include <windows.h>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_MessageLoop-win.h"

struct TVOK_Application::TNative {
  HINSTANCE Instance = nullptr;
  // The hidden application window: the owner of the shell call and of error boxes
  // shown when no form is active.
  HWND Window = nullptr;
  HICON Icon = nullptr;
  bool ComInitialized = false;
  VOK_Win32::TMessageLoop Loop;
};

namespace VOK_Win32 {

// The message pump of the application, which must exist.
TMessageLoop& ApplicationLoop();

}  // namespace VOK_Win32

// The window that owns what the application shows when no form is active.
HWND VOK_ApplicationWindow();
