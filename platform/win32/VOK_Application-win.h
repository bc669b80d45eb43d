// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application object's native side on Win32: the hidden application window, the
// forms that exist, the per-monitor DPI functions and the message loop's state.

#include <windows.h>

#include <map>
#include <vector>

#include "platform/VOK_Application.h"

class TWin32FormNative;
class TVOK_WindowTimer;

struct TVOK_Application::TNative {
  HINSTANCE Instance = nullptr;
  // The hidden application window: the owner of the shell call and of error boxes
  // shown when no form is active.
  HWND Window = nullptr;
  HICON Icon = nullptr;
  bool ComInitialized = false;
  // The main form: the first form created while none is.
  TWin32FormNative* MainForm = nullptr;
  std::vector<TWin32FormNative*> Forms;
  // Per-monitor DPI functions of user32, where the system has them.
  UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
  BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  // Set when the message loop has been asked to end (WM_QUIT seen).
  bool Terminated = false;
  int ExitCode = 0;
  UINT NextCommandId = 100;
  UINT_PTR NextTimerId = 1;
  // Every window timer by its id, and the waitable timer the message loops wait on for the
  // earliest one due (made at the first wait; high-resolution where the system has it).
  std::map<UINT_PTR, TVOK_WindowTimer*> Timers;
  HANDLE TickTimer = nullptr;
  bool TickTimerHighResolution = false;
};

// The application's native side while the application exists, else null.
TVOK_Application::TNative* VOK_ApplicationNative();

// One step of the class library's message loops: fires the timers that are due, then takes
// one message of the thread's queue, if there is one, and hands it on (WM_QUIT marks the
// application Terminated); whether it took one.
bool VOK_HandleNextMessage();

// Hands one message of the thread's queue on: through the dialog manager for a tool-window
// form (Tab, Enter and the space bar on its button), else translated and dispatched.
void VOK_DispatchMessage(MSG& Message);

// The window that owns what the application shows when no form is active.
HWND VOK_ApplicationWindow();
