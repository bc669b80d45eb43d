// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application's native on Win32: the hidden application window, the window classes
// registered while it exists and the message pump. The natives of the components are made
// by the factory functions of VOK_FormsNative.h, each defined beside its native.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/VOK_Application.h"
#include "platform/VOK_FormsNative.h"
#include "platform/win32/VOK_MessageLoop-win.h"

// The Win32 side's own part of the application's native: the application window, which
// owns what the application shows when no form is active, and the message pump.
class TVOK_PlatformApplication {
public:
  virtual HWND Window() const = 0;
  virtual VOK_Win32::TMessageLoop& Loop() = 0;

protected:
  TVOK_PlatformApplication() = default;
  ~TVOK_PlatformApplication() = default;
  TVOK_PlatformApplication(const TVOK_PlatformApplication&) = delete;
  TVOK_PlatformApplication& operator=(const TVOK_PlatformApplication&) = delete;
};

namespace VOK_Win32 {

class TWin32ApplicationNative final : public TVOK_ApplicationNative, public TVOK_PlatformApplication {
public:
  TWin32ApplicationNative();
  ~TWin32ApplicationNative() override;

  TVOK_PlatformApplication& Platform() override { return *this; }
  const TVOK_PlatformApplication& Platform() const override { return *this; }
  HWND Window() const override { return FWindow; }
  TMessageLoop& Loop() override { return FLoop; }
  std::string DefaultTitle() const override;
  void ShowErrorBox(const std::string& Caption, const std::string& Text) override;
  int Run() override;
  void ProcessMessages() override;

private:
  HINSTANCE FInstance = nullptr;
  HWND FWindow = nullptr;
  HICON FIcon = nullptr;
  bool FComInitialized = false;
  TMessageLoop FLoop;
};

}  // namespace VOK_Win32

// The window that owns what the application shows when no form is active.
HWND VOK_ApplicationWindow();
// The application's message pump, which the forms and timers made inside it run on.
VOK_Win32::TMessageLoop& VOK_ApplicationLoop();
// Whether the message pump's waits come from a high-resolution waitable timer; where the
// system offers none, from a plain one, as fine as the system's timer resolution.
bool VOK_HighResolutionTimerWaits();
