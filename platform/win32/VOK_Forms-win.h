// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Win32 side of the class library: what every form, control, menu, timer and dialog
// holds of the system, for the sibling's own code and for the Windows tests, which reach
// the real window handles through it.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"

enum class TVOK_NativeKind {
  Form,
  Panel,
  OpenGLPanel,
  Label,
  ProgressBar,
  Bevel,
  Image,
  Button,
  MainMenu,
  MenuItem,
  WindowTimer,
  OpenDialog
};

// A GDI object owned by one native, deleted with it or when it is replaced.
class TVOK_GdiObject {
public:
  TVOK_GdiObject() = default;
  ~TVOK_GdiObject() { Reset(); }
  TVOK_GdiObject(const TVOK_GdiObject&) = delete;
  TVOK_GdiObject& operator=(const TVOK_GdiObject&) = delete;
  void Reset(HGDIOBJ Object = nullptr) {
    if (FObject != nullptr) {
      DeleteObject(FObject);
    }
    FObject = Object;
  }
  HGDIOBJ Get() const { return FObject; }

private:
  HGDIOBJ FObject = nullptr;
};

struct TVOK_Native {
  explicit TVOK_Native(TVOK_NativeKind Kind) : Kind(Kind) {}
  TVOK_Native(const TVOK_Native&) = delete;
  TVOK_Native& operator=(const TVOK_Native&) = delete;

  TVOK_NativeKind Kind;
  // The control's window (forms and controls), or none.
  HWND Handle = nullptr;
  // The control this is the native side of; cleared while it is being destroyed, so that
  // no event reaches a half-destroyed form.
  TVOK_Control* Control = nullptr;
  // The native of the form the component belongs to (a form's is itself), and of the
  // container a control sits in (none for a form).
  TVOK_Native* Form = nullptr;
  TVOK_Native* Parent = nullptr;
  std::vector<TVOK_Native*> Children;

  // Controls: the bounds in the layout's units, the font and colours in effect. A control
  // that has been given no font or colour of its own follows its parent's.
  TVOK_Rect Bounds;
  TVOK_Font Font;
  bool ParentFont = true;
  TVOK_GdiObject FontHandle;
  TVOK_Color Color = TVOK_Color::BtnFace;
  bool ParentColor = true;
  TVOK_Cursor Cursor = TVOK_Cursor::Default;
  bool LeftButtonDown = false;

  // Labels.
  TVOK_Alignment Alignment = TVOK_Alignment::LeftJustify;
  TVOK_TextLayout Layout = TVOK_TextLayout::Top;
  bool AutoSize = true;

  // Images: the picture as premultiplied BGRA, top row first.
  std::vector<std::uint32_t> Picture;
  int PictureWidth = 0;
  int PictureHeight = 0;

  // Forms.
  TVOK_BorderStyle BorderStyle = TVOK_BorderStyle::Sizeable;
  HWND ToolTip = nullptr;
  bool CentredOnDesktop = false;
  bool ShownBefore = false;
  TVOK_WindowState HiddenState = TVOK_WindowState::Normal;
  bool InModalLoop = false;
  TVOK_ModalResult ModalResult = TVOK_ModalResult::None;
  std::map<UINT, TVOK_MenuItem*> MenuItems;
  std::map<UINT_PTR, TVOK_WindowTimer*> Timers;

  // Menus and their items: the menu bar or drop-down the component adds to, and its id.
  HMENU Menu = nullptr;
  HMENU SubMenu = nullptr;
  UINT CommandId = 0;

  // Window timers.
  UINT_PTR TimerId = 0;
  unsigned Interval = 1000;
  bool Enabled = true;

  // Open dialogs: the filter as GetOpenFileNameA takes it, pairs ended by NULs.
  std::string Filter;
};

struct TVOK_Application::TNative {
  HINSTANCE Instance = nullptr;
  // The hidden application window: the owner of the shell call and of error boxes
  // shown when no form is active.
  HWND Window = nullptr;
  HICON Icon = nullptr;
  bool ComInitialized = false;
  // The main form: the first form created while none is.
  TVOK_Native* MainForm = nullptr;
  std::vector<TVOK_Native*> Forms;
  // Per-monitor DPI functions of user32, where the system has them.
  UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
  BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  // Set when the message loop has been asked to end (WM_QUIT seen).
  bool Terminated = false;
  int ExitCode = 0;
  UINT NextCommandId = 100;
  UINT_PTR NextTimerId = 1;
};

// The window classes of the forms and of our own controls, and their window procedure.
inline constexpr char kSizeableFormClass[] = "VistrelSizeableForm";
inline constexpr char kToolWindowClass[] = "VistrelToolWindow";
inline constexpr char kPanelClass[] = "VistrelPanel";
inline constexpr char kOpenGLPanelClass[] = "VistrelOpenGLPanel";
inline constexpr char kImageClass[] = "VistrelImage";
LRESULT CALLBACK VOK_ControlWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

// The native of one of our windows or controls (a window property), or null.
TVOK_Native* VOK_NativeOfWindow(HWND Window);

// Dots per inch of a window (96 where the system cannot tell), and a length in the
// layout's units scaled to it and back.
UINT VOK_WindowDpi(HWND Window);
int VOK_ScaleToDevice(int Value, UINT Dpi);
int VOK_ScaleToLayout(int Value, UINT Dpi);

// The text a tooltip shows for a hint: its lines, separated by CR alone, as CR LF.
std::string VOK_ToolTipText(const std::string& Hint);

// Hands one message of the thread's queue on: through the dialog manager for a tool-window
// form (Tab, Enter and the space bar on its button), else translated and dispatched.
void VOK_DispatchMessage(MSG& Message);

// The window that owns what the application shows when no form is active.
HWND VOK_ApplicationWindow();
