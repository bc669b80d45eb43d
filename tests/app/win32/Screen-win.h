// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the Win32 windows' own tests read back beyond the shared read-back
// (tests/app/ScreenReadBack.h): window rectangles in device pixels, the real menu's
// commands, and the system's dialogs answered from inside their own modal loops.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "tests/app/ScreenReadBack.h"
#include "tests/app/win32/ScreenPixels-win.h"
#include "tests/platform/win32/FormsReadBack-win.h"

namespace VOK_Tests {

// The command id of the item Item in the drop-down Menu of Window's menu bar, as the menu
// bar itself holds it; 0 if there is none.
UINT MenuCommand(HWND Window, const std::string& Menu, const std::string& Item);
// Chooses that item as the user does: the command message arrives through the queue.
void PostMenuCommand(HWND Window, const std::string& Menu, const std::string& Item);

// Answers the system's modal windows of this thread while it lives: each top-level window
// of this thread that is activated and passes Match is handed to Act from inside the
// modal loop that runs it, once its set-up messages are handled. A window still up after
// thirty seconds is cancelled, so that a test whose answer failed ends instead of hanging.
class ModalAnswerer {
public:
  using TMatch = std::function<bool(HWND Window)>;
  using TAct = std::function<void(HWND Window)>;
  ModalAnswerer(TMatch Match, TAct Act);
  ~ModalAnswerer();
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  // How many windows were answered, and whether the guard had to cancel one.
  bool Cancelled() const { return FCancelled; }

private:
  static LRESULT CALLBACK HookProc(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK HelperProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

  TMatch FMatch;
  TAct FAct;
  HHOOK FHook = nullptr;
  HWND FHelper = nullptr;
  bool FCancelled = false;
  std::vector<HWND> FSeen;
};

// Whether Window is a dialog box of the system's dialog class (#32770) captioned Caption.
bool IsDialogCaptioned(HWND Window, const std::string& Caption);
// The child windows of a window, all the way down.
std::vector<HWND> Descendants(HWND Window);
// The class name of a window.
std::string ClassOf(HWND Window);

// Stops catching the error reports of a main window's test: they go to the real message
// box.
void ReportToMessageBox();

}  // namespace VOK_Tests
