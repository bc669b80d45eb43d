// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Win32 main window driven in-process: a fresh application folder per test with its
// own videos folder, videos made by our maker, explicit render ticks, the panel's pixels,
// the real menu's commands, and the system's dialogs answered from inside their own
// modal loops.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/windows/ScreenPixels.h"

class TVOK_TheoraVideo;

namespace wintest {

using apptest::Report;
using apptest::SlowSpec;
using apptest::StillSpec;

// Handles the thread's messages through the application until Condition holds, for at
// most twenty seconds; false if it never did.
bool ProcessMessagesUntil(const std::function<bool()>& Condition);

// The window's text (caption, label, button).
std::string WindowText(HWND Window);
// The outer frame and the client area's size of a window, in device pixels.
RECT OuterRect(HWND Window);
SIZE ClientSize(HWND Window);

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

// The main window opened on a videos folder of its own, shown through the window system.
class MainWindowTest : public apptest::MainWindowFixture {
protected:
  // The sample's full path as the player names it.
  std::string SamplePath() const;
  // Stops catching error reports: they go to the real message box.
  void ReportToMessageBox();

  TFrmMain& ShowWindowAsIs() override;
  // A tick is a message of the loop: what was queued before it is handled first.
  void Tick(int Count = 1) override;

  HWND FormHandle() const;
  HWND PanelHandle() const;
};

// The panel's pixels on the screen, top row first, as the user sees them.
Picture PanelPixels(TFrmMain& Window);
// Handles messages until the panel on the screen shows Expected (the X server shows a
// swapped frame a moment after the swap); the first difference if it never does.
::testing::AssertionResult PanelShows(TFrmMain& Window, const Picture& Expected);
// The same, until the panel on the screen is black all over.
::testing::AssertionResult PanelShowsBlack(TFrmMain& Window);
// The picture the panel must show for a video's RGB buffer (apptest::ExpectedPanelBytes).
Picture ExpectedPanel(const TVOK_TheoraVideo& Video, bool Turned);
bool IsAllBlack(const Picture& Picture);

}  // namespace wintest
