// SPDX-License-Identifier: BSD-3-Clause
// The application's native on Win32: a hidden application window, the common controls and
// COM for the picture decoder, the window classes, the error box and the message loop.
#include "platform/win32/VOK_Application-win.h"

#include <commctrl.h>
#include <objbase.h>

#include "platform/VOK_ExecutablePath.h"
#include "platform/win32/VOK_Native-win.h"
#include "platform/win32/VOK_WindowProc-win.h"

namespace VOK_Win32 {

namespace {

constexpr char kApplicationWindowClass[] = "VistrelApplication";

}  // namespace

TWin32ApplicationNative::TWin32ApplicationNative() : FInstance(GetModuleHandleA(nullptr)) {
  // Libraries the process loads from here on by bare name, the system's own among them
  // (GDI loads the OpenGL library so), come from the system folder only: never from the
  // program's folder, where anything may lie beside an unpacked program.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  FIcon = LoadIconA(FInstance, "MAINICON");
  // What cannot be made is refused with the system's reason, and what was made before it
  // is given back.
  RegisterWindowClass(FInstance, FIcon, kApplicationWindowClass, DefWindowProcA, 0, nullptr);
  try {
    RegisterControlClasses(FInstance, FIcon);
  } catch (...) {
    UnregisterClassA(kApplicationWindowClass, FInstance);
    throw;
  }
  FWindow = CreateWindowExA(0, kApplicationWindowClass, DefaultTitle().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, FInstance, nullptr);
  if (FWindow == nullptr) {
    const DWORD error = GetLastError();
    UnregisterControlClasses(FInstance);
    UnregisterClassA(kApplicationWindowClass, FInstance);
    ThrowSystemError("Cannot create the application window", error);
  }
  // The picture decoder is a COM server; the thread is the GUI's one apartment.
  FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

TWin32ApplicationNative::~TWin32ApplicationNative() {
  if (FWindow != nullptr) {
    DestroyWindow(FWindow);
  }
  UnregisterClassA(kApplicationWindowClass, FInstance);
  UnregisterControlClasses(FInstance);
  if (FComInitialized) {
    CoUninitialize();
  }
}

std::string TWin32ApplicationNative::DefaultTitle() const {
  std::string name = ExecutableRealPath();
  const auto slash = name.find_last_of("\\/");
  if (slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  return name;
}

void TWin32ApplicationNative::ShowErrorBox(const std::string& Caption, const std::string& Text) {
  // The active form owns the box, so that it stays over it; else the application window.
  // Of our windows only forms are ever active.
  HWND owner = GetActiveWindow();
  if (owner == nullptr || NativeOfWindow(owner) == nullptr) {
    owner = FWindow;
  }
  MessageBoxA(owner, Text.c_str(), Caption.c_str(), MB_OK | MB_ICONERROR);
}

int TWin32ApplicationNative::Run() {
  FLoop.PumpUntil([] { return false; }, TMessageLoop::TIdle::Wait);
  FLoop.Restart();
  return FLoop.ExitCode();
}

void TWin32ApplicationNative::ProcessMessages() {
  FLoop.PumpUntil([] { return false; }, TMessageLoop::TIdle::Return);
}

}  // namespace VOK_Win32

std::unique_ptr<TVOK_ApplicationNative> VOK_MakeApplicationNative(TVOK_Application& /*Owner*/,
                                                                  const char* /*ProgramName*/) {
  return std::make_unique<VOK_Win32::TWin32ApplicationNative>();
}

HWND VOK_ApplicationWindow() {
  return Application != nullptr ? Application->Native().Platform().Window() : nullptr;
}

VOK_Win32::TMessageLoop& VOK_ApplicationLoop() {
  if (Application == nullptr) {
    throw std::logic_error("The message pump runs inside the application object");
  }
  return Application->Native().Platform().Loop();
}

bool VOK_HighResolutionTimerWaits() {
  return Application != nullptr && VOK_ApplicationLoop().HighResolutionWaits();
}
