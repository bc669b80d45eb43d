// SPDX-License-Identifier: BSD-3-Clause
// Start-up of the Win32 main window with the sample and without it, the error box of a
// missing sample as the system shows it, and File > Exit.

#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/windows/WindowsAppTestSupport.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using wintest::MainWindowTest;
using wintest::SlowSpec;
using wintest::StillSpec;

// Tests start-up and exit on a real main window. CreateMainWindow opens the sample, so WriteSample
// has to come before it; the missing-sample test leaves it out and sets a ModalAnswerer around the
// creation, because the error box runs its modal loop inside that call. Window state is read back
// through Win32 messages, and the panel's pixels are checked only where the screen can show them.
// IsTurnedFill compares the four corners exactly, in order, which suits coordinates of just 0 and
// 1.
bool IsTurnedFill(const TVOK_QuadTexCoords& Coords) {
  const TVOK_QuadTexCoords turned{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}};
  for (int i = 0; i < 4; ++i) {
    if (Coords[i].S != turned[i].S || Coords[i].T != turned[i].T) {
      return false;
    }
  }
  return true;
}

TEST_F(MainWindowTest, StartUpOpensTheSampleTurnedAndSetsTheWindowUp) {
  WriteSample(StillSpec(128, 128, 10));
  TFrmMain& window = CreateMainWindow();

  EXPECT_TRUE(Reports.empty());
  EXPECT_EQ(Application->Title(), "Vistrel");
  EXPECT_EQ(wintest::WindowText(FormHandle()), " Vistrel");
  EXPECT_EQ(Application->HintHidePause(), 10000);
  EXPECT_TRUE(window.GLReady());
  EXPECT_NE(window.RenderContext(), nullptr);
  EXPECT_NE(window.VideoTexture(), 0U);

  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->FileName(), SamplePath());
  EXPECT_TRUE(IsTurnedFill(window.QuadTexCoords()));
  const SIZE client = wintest::ClientSize(FormHandle());
  EXPECT_EQ(client.cx, 128);
  EXPECT_EQ(client.cy, 128 + TFrmMain::kInfoPanelHeight);
  const SIZE panel = wintest::ClientSize(PanelHandle());
  EXPECT_EQ(panel.cx, 128);
  EXPECT_EQ(panel.cy, 128);
  const HWND progress = VOK_WindowHandle(*window.Progress());
  // FALSE asks for the upper limit and TRUE for the lower one: ten frames run from 0 to 9.
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 9);
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, 0), 0);
  EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 0);

  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(window.RenderTimer()->Interval(), 1U);
  EXPECT_EQ(window.OpenDialog()->InitialDir(), (Folder / "videos").string());
  EXPECT_EQ(wintest::WindowText(VOK_WindowHandle(*window.TimeLabel())), "00:00 / 00:00");
  // The label's text before the first tick; the ticks below replace it with a measured rate ending
  // in capital FPS.
  EXPECT_EQ(wintest::WindowText(VOK_WindowHandle(*window.FPSLabel())), "60 fps");

  ShowWindowAsIs();
  Tick(2);
  EXPECT_EQ(window.LastFrame(), 0);
  // Nine frames of 1000 seconds: minutes go on past 59.
  EXPECT_EQ(wintest::WindowText(VOK_WindowHandle(*window.TimeLabel())), "00:00:000 / 150:00:000");
  const std::string fps = wintest::WindowText(VOK_WindowHandle(*window.FPSLabel()));
  // The ending alone is four characters, so a longer text must have something in front of it.
  EXPECT_TRUE(fps.size() > 4 && fps.ends_with(" FPS")) << fps;

  // Comes last because skipping leaves the test at once; the checks above have run by then.
  if (const std::string why = wintest::GLChildScreenUnreadable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(wintest::PanelShows(window, wintest::ExpectedPanel(*window.CurrentVideo(), true)));
}

// What the error box of the system holds: its text, and whether it carries the error icon
// and an OK button.
struct ErrorBox {
  std::string Text;
  bool ErrorIcon = false;
  bool OKButton = false;
};

ErrorBox ReadErrorBox(HWND Box) {
  ErrorBox box;
  // The system's icons are shared, so loading the icon again gives a handle that can be compared
  // with the box's.
  const auto errorIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR));
  for (HWND child : wintest::Descendants(Box)) {
    const std::string type = wintest::ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    // The kind of a static control is a number in the low style bits, not a flag, so it is masked
    // out before comparing.
    if (type == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      box.ErrorIcon =
          box.ErrorIcon || reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == errorIcon;
    } else if (type == "Static" && !wintest::WindowText(child).empty()) {
      // Empty statics do not get here, so they cannot wipe out a message already read.
      box.Text = wintest::WindowText(child);
    } else if (type == "Button" && GetDlgCtrlID(child) == IDOK) {
      box.OKButton = true;
    }
  }
  return box;
}

// The click is sent, so it has been handled on return. If the button is missing, the box stays up
// until the answerer's guard cancels it, which the test then sees in Cancelled().
void PressOK(HWND Box) {
  const HWND ok = GetDlgItem(Box, IDOK);
  ASSERT_NE(ok, nullptr);
  SendMessageA(ok, BM_CLICK, 0, 0);
}

TEST_F(MainWindowTest, MissingSampleIsShownInTheSystemsErrorBoxAndLeavesTheWindowUpWithTheLoopStopped) {
  // Takes away the error reporter in place, so that the error goes to the system's message box.
  ReportToMessageBox();
  std::vector<ErrorBox> boxes;
  {
    wintest::ModalAnswerer answerer([](HWND Box) { return wintest::IsDialogCaptioned(Box, "Vistrel"); },
                                    [&boxes](HWND Box) {
                                      boxes.push_back(ReadErrorBox(Box));
                                      PressOK(Box);
                                    });
    // Returns only after the box has been answered, so the answerer must already be in place.
    CreateMainWindow();
    EXPECT_FALSE(answerer.Cancelled());
  }
  TFrmMain& window = *Window;
  // Fatal on a mismatch, since the lines below read the first box.
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].Text, "Cannot open file " + SamplePath() + ".");
  EXPECT_TRUE(boxes[0].ErrorIcon);
  EXPECT_TRUE(boxes[0].OKButton);

  EXPECT_TRUE(window.GLReady());
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_FALSE(window.RenderTimer()->Enabled());
  const SIZE client = wintest::ClientSize(FormHandle());
  // With no video to fit, the client area keeps its design size.
  EXPECT_EQ(client.cx, TFrmMain::kDesignClientWidth);
  EXPECT_EQ(client.cy, TFrmMain::kDesignClientHeight);

  ShowWindow();
  EXPECT_NE(IsWindowVisible(FormHandle()), FALSE);
  EXPECT_EQ(wintest::WindowText(VOK_WindowHandle(*window.FPSLabel())), "60 fps");
  Tick();
  // Prints a note instead of skipping, as the checks on opening a file afterwards should still
  // run.
  if (const std::string why = wintest::GLChildScreenUnreadable(); why.empty()) {
    EXPECT_TRUE(wintest::PanelShowsBlack(window));
  } else {
    std::printf("Not read from the screen: the black panel. %s\n", why.c_str());
  }

  // The window goes on: a file that opens starts the loop again.
  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 4)));
  EXPECT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndEndsTheMessageLoop) {
  WriteSample(SlowSpec(64, 64, 3));
  ShowWindow();
  // Only queued here; Application->Run handles it, so the loop must be started after this.
  wintest::PostMenuCommand(FormHandle(), "File", "Exit");
  // Only if Exit failed to end the loop: a thread timer ends it, with an exit code of its own.
  constexpr int kEndedByGuard = 77;
  const UINT_PTR guard =
      SetTimer(nullptr, 0, 30000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(kEndedByGuard); });
  const int exitCode = Application->Run();
  // Stops the guard, so that it cannot end the loop of a later test.
  KillTimer(nullptr, guard);
  EXPECT_NE(exitCode, kEndedByGuard) << "Exit did not end the message loop";
  EXPECT_EQ(exitCode, 0);
  // IsWindowVisible is FALSE for a hidden window and for a destroyed one alike.
  EXPECT_EQ(IsWindowVisible(FormHandle()), FALSE);
}

}  // namespace
