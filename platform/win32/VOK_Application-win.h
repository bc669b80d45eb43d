// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The application's native on Win32: the hidden application window, the window classes
// registered while it exists, the message pump, and the factory of every native, each
// kind's Make defined beside its native, in the file of its concern.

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

  std::unique_ptr<TVOK_FormNative> MakeForm(TVOK_Form& Form, TVOK_BorderStyle BorderStyle) override;
  std::unique_ptr<TVOK_ContainerNative> MakePanel(TVOK_Panel& Panel, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_OpenGLPanelNative> MakeOpenGLPanel(TVOK_OpenGLPanel& Panel,
                                                          TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_LabelNative> MakeLabel(TVOK_Label& Label, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_ProgressBarNative> MakeProgressBar(TVOK_ProgressBar& Bar, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_ControlNative> MakeBevel(TVOK_Bevel& Bevel, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_ImageNative> MakeImage(TVOK_Image& Image, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_ButtonNative> MakeButton(TVOK_Button& Button, TVOK_Container& Parent) override;
  std::unique_ptr<TVOK_MainMenuNative> MakeMainMenu(TVOK_MainMenu& Menu, TVOK_Form& Owner) override;
  std::unique_ptr<TVOK_MenuItemNative> MakeMenuItem(TVOK_MenuItem& Item, TVOK_MainMenu& Menu,
                                                    const std::string& Caption) override;
  std::unique_ptr<TVOK_MenuItemNative> MakeMenuItem(TVOK_MenuItem& Item, TVOK_MenuItem& Parent,
                                                    const std::string& Caption) override;
  std::unique_ptr<TVOK_WindowTimerNative> MakeWindowTimer(TVOK_WindowTimer& Timer, TVOK_Form& Owner) override;
  std::unique_ptr<TVOK_OpenDialogNative> MakeOpenDialog(TVOK_OpenDialog& Dialog, TVOK_Form& Owner) override;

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
// Whether the message pump's waits come from a high-resolution waitable timer; where the
// system offers none, from a plain one, as fine as the system's timer resolution.
bool VOK_HighResolutionTimerWaits();
