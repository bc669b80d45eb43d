// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the main window's and the About box's tests read back from the screen on each
// platform (tests/app/qt/, tests/app/win32/): a form's outer frame and client area and
// the panel's size in device pixels, the panel's pixels, and how the window comes on
// screen and is ticked. The texts, hints, progress bars and timers are read back as the
// class library's tests read them (tests/platform/FormsReadBack.h). The tests themselves
// are written once against this.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "platform/VOK_Forms.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ScreenPicture.h"
#include "tests/platform/FormsReadBack.h"

class TVOK_TheoraVideo;

namespace VOK_Tests {

// The main window opened on a videos folder of its own, shown through the window system.
class MainWindowTest : public SharedMainWindowTest {
protected:
  // Shows the window and waits until it and its panel are on screen.
  TFrmMain& ShowWindowAsIs() override;
  // A tick as the window's timer runs it, once what the loop holds before it is handled.
  void Tick(int Count = 1) override;
  // The sample's full path as the player names it.
  std::string SamplePath() const;
};

// Tests that place, fit, maximise or centre the window, checked by its outer geometry:
// they run a second time under a window manager (the suite name selects them).
class WindowPlacementTest : public MainWindowTest {};

// A form's outer frame on the desktop and its client area's size, in device pixels.
TVOK_Rect OuterPixelRect(const TVOK_Form& Form);
TVOK_Size ClientPixelSize(const TVOK_Form& Form);
// The panel's size on the screen, in device pixels. On Qt its native window's size too:
// where the two differ, the native window's is given.
TVOK_Size PanelPixelSize(const TVOK_OpenGLPanel& Panel);
// A control's place in its form's client area, and on the screen, in device pixels.
TVOK_Rect ClientPixelRect(const TVOK_Control& Control);
TVOK_Rect ScreenPixelRect(const TVOK_Control& Control);
// The work area of the screen the form is on, in device pixels.
TVOK_Rect WorkAreaPixelRect(const TVOK_Form& Form);

// The lines of the tooltip that comes up when the pointer comes to rest over a control's
// middle, once it is up; empty when none comes. On Windows the tooltip's height must hold
// as many lines of its font as its text has, else it is given as one line saying so.
std::vector<std::string> TooltipWherePointerRests(const TVOK_Control& Control);

// The whole screen the form is on, in device pixels; whether a window manager frames the
// windows (always on Windows), and whether the form has its frame.
TVOK_Rect DesktopPixelRect(const TVOK_Form& Form);
bool WindowsAreFramed();
bool HasFrame(const TVOK_Form& Form);
// Waits until a shown form is placed by its outer size once it is framed.
bool WaitUntilPlaced(const TVOK_Form& Form);
// Waits until a shown form is on the screen: mapped and told so by the window system (at
// once where showing puts it there before it returns).
bool WaitUntilExposed(TVOK_Form& Form);
// Waits until the window system has taken a form whose state was set to minimised off the
// screen (at once where it does so as it is asked, or where no window manager minimises).
bool WaitUntilMinimised(const TVOK_Form& Form);
// Gives a shown form this outer frame on the desktop and waits until the window system
// has it; whether it did.
bool PlaceOuterPixels(TVOK_Form& Form, const TVOK_Rect& Outer);

// Chooses Item of the drop-down menu Menu of the form's menu bar as the user does, once
// the message loop runs.
void ChooseMenuItemLater(const TVOK_Form& Form, const std::string& Menu, const std::string& Item);
// Runs the application's message loop until it ends, or, if nothing ends it, until a guard
// ends it after thirty seconds; its exit code, and whether the guard ended it.
int RunMessageLoop(bool& EndedByGuard);

// Catches the addresses the program hands to the shell to open while it lives, in place of
// the user's browser; the shell is given back when it goes.
class ShellOpenRecorder {
public:
  ShellOpenRecorder();
  ~ShellOpenRecorder();
  ShellOpenRecorder(const ShellOpenRecorder&) = delete;
  ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

  // The addresses asked for since it was made or last cleared, oldest first.
  std::vector<std::string> Addresses() const;
  void Clear();

private:
  struct TCatch;
  std::unique_ptr<TCatch> FCatch;
};

// The keys the tests press.
enum class TUserKey { Enter, Return, Space, Escape };
// Presses and releases Key as the user does while Control has the focus, and handles what
// that sets off before it returns.
void PressKeyAsTheUser(const TVOK_Control& Control, TUserKey Key);

// What File > Open's dialog showed, answered from inside its own loop: a full path typed
// into its file name field and confirmed, or, for none, cancelled.
struct TOpenDialogSeen {
  bool Seen = false;
  std::string Folder;                  // the folder it started in
  std::vector<std::string> FileTypes;  // its choices of file types
  bool Typed = false;                  // whether the file name field took the path
  bool Ticked = false;                 // whether the running render loop ticked while it was up
};
// Chooses File > Open as the user does and answers the dialog; returns once the command
// has run to its end.
TOpenDialogSeen ChooseFileOpen(TFrmMain& Window, const std::string& TypedPath);

// Why the panel's pixels cannot be read from the screen where the tests run, or nothing
// where they can.
std::string PanelUnreadable();
// Whether the panel on the screen shows Expected, waiting for it where the screen shows a
// swapped frame a moment after the swap; else the first difference.
::testing::AssertionResult PanelShows(TFrmMain& Window, const Picture& Expected);
// The same for a panel black all over.
::testing::AssertionResult PanelShowsBlack(TFrmMain& Window);
// The panel's pixels as the screen shows them now, and a control's.
Picture PanelPixels(TFrmMain& Window);
Picture ControlPixels(TVOK_Control& Control);

// A side of square videos the window fits its panel to exactly on this platform: Windows
// makes no sizeable window narrower than its minimum tracking width.
extern const int kSmallestSquareVideo;

// Whether a modal form is hidden as soon as its result is set (Qt), or only once its modal
// loop sees the result (Win32).
extern const bool kModalResultHidesAtOnce;

}  // namespace VOK_Tests
