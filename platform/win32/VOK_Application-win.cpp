// SPDX-License-Identifier: BSD-3-Clause
// The application object on Win32: a hidden application window, the common controls and
// COM for the picture decoder, the error box and the message loop.
#include "platform/VOK_Application.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <string>

#include "platform/VOK_ExecutablePath.h"
#include "platform/win32/VOK_Application-win.h"
#include "platform/win32/VOK_Native-win.h"
#include "platform/win32/VOK_WindowProc-win.h"

namespace {

constexpr char kApplicationWindowClass[] = "VistrelApplication";

std::string ExecutableTitle() {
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

}  // namespace

TVOK_Application::TVOK_Application(const char* /*ProgramName*/) : FNative(std::make_unique<TNative>()) {
  // Libraries the process loads from here on by bare name, the system's own among them
  // (GDI loads the OpenGL library so), come from the system folder only: never from the
  // program's folder, where anything may lie beside an unpacked program.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  FNative->Instance = GetModuleHandleA(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The picture decoder is a COM server; the thread is the GUI's one apartment.
  FNative->ComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  FNative->Icon = LoadIconA(FNative->Instance, "MAINICON");

  VOK_Win32::RegisterWindowClass(FNative->Instance, FNative->Icon, kApplicationWindowClass, DefWindowProcA, 0,
                                 nullptr);
  VOK_Win32::RegisterControlClasses(FNative->Instance, FNative->Icon);
  FTitle = ExecutableTitle();
  FNative->Window = CreateWindowExA(0, kApplicationWindowClass, FTitle.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr, FNative->Instance, nullptr);
  if (FNative->Window == nullptr) {
    VOK_Win32::ThrowLastError("Cannot create the application window");
  }
  Application = this;
}

TVOK_Application::~TVOK_Application() {
  Application = nullptr;
  if (FNative->Window != nullptr) {
    DestroyWindow(FNative->Window);
  }
  UnregisterClassA(kApplicationWindowClass, FNative->Instance);
  VOK_Win32::UnregisterControlClasses(FNative->Instance);
  if (FNative->ComInitialized) {
    CoUninitialize();
  }
}

void TVOK_Application::ShowErrorBox(const std::string& Text) {
  // The active form owns the box, so that it stays over it; else the application window.
  // Of our windows only forms are ever active.
  HWND owner = GetActiveWindow();
  if (owner == nullptr || VOK_Win32::NativeOfWindow(owner) == nullptr) {
    owner = FNative->Window;
  }
  MessageBoxA(owner, Text.c_str(), FTitle.c_str(), MB_OK | MB_ICONERROR);
}

int TVOK_Application::Run() {
  FNative->Loop.PumpUntil([] { return false; }, VOK_Win32::TMessageLoop::TIdle::Wait);
  FNative->Loop.Restart();
  return FNative->Loop.ExitCode();
}

void TVOK_Application::ProcessMessages() {
  FNative->Loop.PumpUntil([] { return false; }, VOK_Win32::TMessageLoop::TIdle::Return);
}

VOK_Win32::TMessageLoop& VOK_Win32::ApplicationLoop() { return Application->Native().Loop; }

HWND VOK_ApplicationWindow() { return Application != nullptr ? Application->Native().Window : nullptr; }
