// SPDX-License-Identifier: BSD-3-Clause
// What only the class library's Win32 sibling has, through the real windows: geometry and
// placement in device pixels, the controls' styles, fonts and colours as the system holds
// them, the tooltip control, menu commands, the system's timers, the owner disabled by a
// modal form, the message loop, the About picture from the program's resources and the
// OpenGL surface. What every platform promises is tested in FormsTests.cpp; the
// application's error box and window classes in ApplicationTests-win.cpp, the OpenGL
// loader's refusals in GLLoaderTests-win.cpp. Needs a display (tools/windows/test.sh gives
// one).

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"
#include "platform/VOK_GLLoader.h"
#include "platform/VOK_GLSurface.h"
#include "platform/VOK_PerformanceCounter.h"
#include "platform/win32/VOK_Forms-win.h"
#include "platform/win32/VOK_GLLoader-win.h"
#include "tests/platform/FormsFixture.h"
#include "tests/platform/FormsReadBack.h"
#include "tests/platform/win32/FormsReadBack-win.h"
#include "tools/pictures/Motif.h"

namespace VOK_Tests {
namespace {

int ClientToScreenLeft(HWND Window) {
  POINT origin{0, 0};
  ClientToScreen(Window, &origin);
  return origin.x;
}

LONG_PTR StyleOf(HWND Window) { return GetWindowLongPtrA(Window, GWL_STYLE); }

// The fixture's main form for each test.
class FormTest : public FormsTest {};

// ----- Geometry

class FormGeometryTest : public FormsTest, public ::testing::WithParamInterface<TVOK_BorderStyle> {};

TEST_P(FormGeometryTest, TheClientSizeIsTheAreaInsideTheFrameAndBelowTheMenuBar) {
  TVOK_Form form(GetParam());
  TVOK_MainMenu menu(form);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  form.SetClientWidth(640);
  form.SetClientHeight(521);
  const UINT dpi = VOK_WindowDpi(HandleOf(form));
  const SIZE client = ClientSize(HandleOf(form));
  EXPECT_EQ(client.cx, VOK_ScaleToDevice(640, dpi));
  EXPECT_EQ(client.cy, VOK_ScaleToDevice(521, dpi));
  EXPECT_EQ(form.ClientWidth(), 640);
  EXPECT_EQ(form.ClientHeight(), 521);
  const RECT outer = OuterRect(HandleOf(form));
  EXPECT_EQ(form.BoundsRect(), (TVOK_Rect{VOK_ScaleToLayout(outer.left, dpi), VOK_ScaleToLayout(outer.top, dpi),
                                          VOK_ScaleToLayout(outer.right - outer.left, dpi),
                                          VOK_ScaleToLayout(outer.bottom - outer.top, dpi)}));
  // The frame and the menu bar lie outside the client area.
  EXPECT_GT(outer.bottom - outer.top, client.cy + GetSystemMetrics(SM_CYMENU) / 2);
}

TEST_P(FormGeometryTest, MovingKeepsTheOuterSize) {
  TVOK_Form form(GetParam());
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  const TVOK_Rect before = form.BoundsRect();
  form.SetLeft(123);
  form.SetTop(45);
  EXPECT_EQ(form.BoundsRect(), (TVOK_Rect{123, 45, before.Width, before.Height}));
}

INSTANTIATE_TEST_SUITE_P(BorderStyles, FormGeometryTest,
                         ::testing::Values(TVOK_BorderStyle::Sizeable, TVOK_BorderStyle::ToolWindow));

TEST_F(FormTest, BorderStylesAreAResizableMainWindowAndAFixedToolWindow) {
  const LONG_PTR sizeable = StyleOf(HandleOf(*FForm));
  EXPECT_EQ(sizeable & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  TVOK_Form tool(TVOK_BorderStyle::ToolWindow);
  const LONG_PTR style = StyleOf(HandleOf(tool));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(GetWindowLongPtrA(HandleOf(tool), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
}

// The system tells of the window's DPI here, which is the one it has: the form takes the
// rectangle it is offered and lays its controls out again at the same scale, unmoved.
TEST_F(FormTest, ADpiChangeTakesTheRectangleTheSystemOffersAndKeepsTheLayoutAtItsScale) {
  TVOK_Label label(*FForm);
  label.SetBounds(8, 26, 10, 10);
  label.SetCaption("00:00 / 00:00");
  const TVOK_Rect labelBefore = label.BoundsRect();
  int resizes = 0;
  FForm->OnResize = [&](TVOK_Object*) { ++resizes; };
  const UINT dpi = VOK_WindowDpi(HandleOf(*FForm));
  RECT suggested{40, 30, 40 + VOK_ScaleToDevice(500, dpi), 30 + VOK_ScaleToDevice(400, dpi)};
  SendMessageA(HandleOf(*FForm), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  const RECT outer = OuterRect(HandleOf(*FForm));
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
  EXPECT_GT(resizes, 0);
  EXPECT_EQ(label.BoundsRect(), labelBefore);
  EXPECT_EQ(OuterRect(HandleOf(label)).left - ClientToScreenLeft(HandleOf(*FForm)), VOK_ScaleToDevice(8, dpi));
}

// ----- Placement

TEST_F(FormTest, ANormalFormTakesItsNormalPlacementAtOnce) {
  int resizes = 0;
  FForm->OnResize = [&](TVOK_Object*) { ++resizes; };
  FForm->Show();
  FForm->SetNormalPlacement(100, 80, 400, 300);
  EXPECT_GT(resizes, 0);
  EXPECT_EQ(FForm->Left(), 100);
  EXPECT_EQ(FForm->Top(), 80);
  EXPECT_EQ(FForm->ClientWidth(), 400);
  EXPECT_EQ(FForm->ClientHeight(), 300);
  EXPECT_EQ(FForm->NormalBounds(), FForm->BoundsRect());
  EXPECT_EQ(FForm->NormalClientSize(), (TVOK_Size{400, 300}));
}

TEST_F(FormTest, AMaximisedFormStaysMaximisedAndTakesItsNormalPlacementWhenRestored) {
  FForm->Show();
  FForm->SetWindowState(TVOK_WindowState::Maximized);
  ASSERT_TRUE(ProcessMessagesUntil([&] { return FForm->WindowState() == TVOK_WindowState::Maximized; }));
  const TVOK_Rect maximised = FForm->BoundsRect();
  FForm->SetNormalPlacement(110, 90, 420, 310);
  EXPECT_EQ(FForm->WindowState(), TVOK_WindowState::Maximized);
  // Where a maximised frame sits is the window manager's; its size stays.
  EXPECT_EQ(FForm->Width(), maximised.Width);
  EXPECT_EQ(FForm->Height(), maximised.Height);
  EXPECT_EQ(FForm->NormalBounds().Left, 110);
  EXPECT_EQ(FForm->NormalBounds().Top, 90);
  EXPECT_EQ(FForm->NormalClientSize(), (TVOK_Size{420, 310}));
  FForm->SetWindowState(TVOK_WindowState::Normal);
  ASSERT_TRUE(ProcessMessagesUntil([&] { return FForm->WindowState() == TVOK_WindowState::Normal; }));
  EXPECT_EQ(FForm->Left(), 110);
  EXPECT_EQ(FForm->Top(), 90);
  EXPECT_EQ(FForm->ClientWidth(), 420);
  EXPECT_EQ(FForm->ClientHeight(), 310);
}

TEST_F(FormTest, AHiddenFormTakesTheStateItIsGivenWhenShown) {
  FForm->SetWindowState(TVOK_WindowState::Maximized);
  EXPECT_EQ(FForm->WindowState(), TVOK_WindowState::Maximized);
  EXPECT_FALSE(IsWindowVisible(HandleOf(*FForm)));
  FForm->Show();
  EXPECT_TRUE(ProcessMessagesUntil([&] { return IsZoomed(HandleOf(*FForm)) != FALSE; }));
}

TEST_F(FormTest, ACentredFormIsCentredOnItsMonitorByItsOuterSizeWhenFirstShown) {
  FForm->SetClientWidth(500);
  FForm->SetClientHeight(300);
  FForm->SetCentredOnDesktop(true);
  FForm->Show();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(HandleOf(*FForm), MONITOR_DEFAULTTOPRIMARY), &monitor));
  const RECT& screen = monitor.rcMonitor;
  const RECT outer = OuterRect(HandleOf(*FForm));
  EXPECT_EQ(outer.left, screen.left + (screen.right - screen.left - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, screen.top + (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2);
}

// ----- Controls

// The label's window holds its whole caption at the screen's scale, and no more than a
// pixel beside it: its size in the layout's units is rounded up (FormsTests.cpp).
TEST_F(FormTest, AnAutoSizedLabelsWindowIsItsCaptionsExtentInDevicePixels) {
  TVOK_Label right(*FForm);
  right.SetAlignment(TVOK_Alignment::RightJustify);
  right.SetBounds(1000, 26, 40, 10);
  for (const std::string caption : {"60 fps", "1000 FPS", "9 FPS"}) {
    right.SetCaption(caption);
    HDC dc = GetDC(HandleOf(right));
    const HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(HandleOf(right), WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, before);
    ReleaseDC(HandleOf(right), dc);
    EXPECT_GE(ClientSize(HandleOf(right)).cx, extent.cx) << caption;
    EXPECT_LE(ClientSize(HandleOf(right)).cx, extent.cx + 1) << caption;
  }
}

TEST_F(FormTest, LabelStylesFollowAlignmentAndLayout) {
  TVOK_Label label(*FForm);
  EXPECT_NE(StyleOf(HandleOf(label)) & SS_NOTIFY, 0);
  EXPECT_NE(StyleOf(HandleOf(label)) & SS_NOPREFIX, 0);
  label.SetAlignment(TVOK_Alignment::RightJustify);
  EXPECT_EQ(StyleOf(HandleOf(label)) & SS_TYPEMASK, SS_RIGHT);
  label.SetLayout(TVOK_TextLayout::Center);
  EXPECT_NE(StyleOf(HandleOf(label)) & SS_CENTERIMAGE, 0);
  label.SetAutoSize(false);
  label.SetBounds(130, 0, 215, 90);
  label.SetCaption("Vistrel");
  EXPECT_EQ(label.BoundsRect(), (TVOK_Rect{130, 0, 215, 90}));
}

TEST_F(FormTest, FontsAreTheLayoutsFontsAtTheScreensScale) {
  TVOK_Label label(*FForm);
  label.SetFont(TVOK_Font{.Name = "MS Sans Serif", .Height = -19, .Bold = true});
  LOGFONTA font{};
  ASSERT_NE(
      GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(HandleOf(label), WM_GETFONT, 0, 0)), sizeof font, &font),
      0);
  EXPECT_EQ(font.lfHeight, MulDiv(-19, static_cast<int>(VOK_WindowDpi(HandleOf(label))), 96));
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
}

// Colours reach a label through its parent's WM_CTLCOLORSTATIC: its font's colour on the
// colour of what it sits on.
TEST_F(FormTest, ALabelIsDrawnInItsFontsColourOverItsParentsColour) {
  TVOK_Panel band(*FForm);
  band.SetColor(TVOK_Color::BtnHighlight);
  TVOK_Label link(band);
  link.SetFont(TVOK_Font{.Color = TVOK_Color::Blue});
  HDC dc = CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
      HandleOf(band), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(HandleOf(link))));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  LOGBRUSH logBrush{};
  ASSERT_NE(GetObjectA(brush, sizeof logBrush, &logBrush), 0);
  EXPECT_EQ(logBrush.lbColor, GetSysColor(COLOR_BTNHIGHLIGHT));
  DeleteDC(dc);
}

TEST_F(FormTest, AHandPointCursorShowsOverTheLabelThatAsksForIt) {
  TVOK_Label plain(*FForm);
  TVOK_Label link(*FForm);
  link.SetCursor(TVOK_Cursor::HandPoint);
  EXPECT_EQ(SendMessageA(HandleOf(*FForm), WM_SETCURSOR, reinterpret_cast<WPARAM>(HandleOf(link)),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
  EXPECT_EQ(SendMessageA(HandleOf(*FForm), WM_SETCURSOR, reinterpret_cast<WPARAM>(HandleOf(plain)),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            FALSE);
}

TEST_F(FormTest, AProgressBarIsASmoothOne) {
  TVOK_ProgressBar bar(*FForm);
  EXPECT_NE(StyleOf(HandleOf(bar)) & PBS_SMOOTH, 0);
}

TEST_F(FormTest, ABevelIsAnEtchedLineAndAButtonIsAPlainPushButton) {
  TVOK_Bevel bevel(*FForm);
  EXPECT_EQ(StyleOf(HandleOf(bevel)) & SS_TYPEMASK, SS_ETCHEDHORZ);
  TVOK_Button button(*FForm);
  button.SetCaption("Close");
  EXPECT_EQ(StyleOf(HandleOf(button)) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_NE(StyleOf(HandleOf(button)) & WS_TABSTOP, 0);
  EXPECT_EQ(WindowText(HandleOf(button)), "Close");
}

// A control whose window the system will not make (here: its parent's window is gone) is
// refused with the system's reason, and its parent goes on without it.
TEST_F(FormTest, AControlWhoseWindowCannotBeMadeIsRefusedWithTheSystemsReason) {
  TVOK_Panel panel(*FForm);
  ASSERT_NE(DestroyWindow(HandleOf(panel)), FALSE);
  const std::string prefix = "Cannot create a window of the class STATIC: ";
  try {
    TVOK_Label label(panel);
    ADD_FAILURE() << "the label was made without a window";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.substr(0, prefix.size()), prefix);
    EXPECT_GT(message.size(), prefix.size());
    EXPECT_NE(message.back(), '\n');
  }
  TVOK_Label label(*FForm);
  label.SetCaption("Shown");
  EXPECT_EQ(WindowText(HandleOf(label)), "Shown");
}

struct ClickCase {
  const char* Name;
  bool Down;
  POINT Up;
  bool Clicked;
};

class PanelClickTest : public FormTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PanelClickTest, AClickIsAPressAndAReleaseInside) {
  const ClickCase& c = GetParam();
  for (const bool openGL : {false, true}) {
    std::unique_ptr<TVOK_Container> panel;
    if (openGL) {
      panel = std::make_unique<TVOK_OpenGLPanel>(*FForm);
    } else {
      panel = std::make_unique<TVOK_Panel>(*FForm);
    }
    panel->SetBounds(0, 0, 100, 80);
    int clicks = 0;
    panel->OnClick = [&](TVOK_Object*) { ++clicks; };
    if (c.Down) {
      SendMessageA(HandleOf(*panel), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    SendMessageA(HandleOf(*panel), WM_LBUTTONUP, 0, MAKELPARAM(c.Up.x, c.Up.y));
    EXPECT_EQ(clicks, c.Clicked ? 1 : 0) << (openGL ? "OpenGL panel" : "panel");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelClickTest,
                         ::testing::Values(ClickCase{"PressAndReleaseInside", true, {50, 40}, true},
                                           ClickCase{"ReleaseOutside", true, {150, 40}, false},
                                           ClickCase{"ReleaseWithoutPress", false, {50, 40}, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FormTest, TheOpenGLPanelsPixelSizeIsItsClientArea) {
  TVOK_OpenGLPanel panel(*FForm);
  panel.SetBounds(0, 0, 480, 360);
  const SIZE client = ClientSize(HandleOf(panel));
  EXPECT_EQ(panel.PixelWidth(), client.cx);
  EXPECT_EQ(panel.PixelHeight(), client.cy);
  EXPECT_EQ(client.cx, MulDiv(480, static_cast<int>(VOK_WindowDpi(HandleOf(panel))), 96));
  EXPECT_NE(GetClassLongPtrA(HandleOf(panel), GCL_STYLE) & CS_OWNDC, 0);
}

// ----- Tooltips

// The form's one tooltip control holds a tool for each control that shows a hint, and
// breaks lines where the hint breaks them, not at its width; what the tools show is
// every platform's (FormsTests.cpp).
TEST_F(FormTest, TheFormsTooltipHoldsAToolForEachControlShowingAHint) {
  TVOK_OpenGLPanel picture(*FForm);
  TVOK_Label link(*FForm);
  link.SetHint("the credit's web address");
  FForm->SetHint("Filename: clip.ogv\rSize: 640x480");
  const HWND toolTip = VOK_FormToolTip(*FForm);
  ASSERT_NE(toolTip, nullptr);
  EXPECT_EQ(SendMessageA(toolTip, TTM_GETTOOLCOUNT, 0, 0), 3);
  EXPECT_GT(SendMessageA(toolTip, TTM_GETMAXTIPWIDTH, 0, 0), 0);
  FForm->SetHint("");
  EXPECT_EQ(SendMessageA(toolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(FormTest, ATooltipStaysUpForTheApplicationsHintHidePause) {
  const int before = Application->HintHidePause();
  Application->SetHintHidePause(10000);
  FForm->SetHint("Filename: clip.ogv");
  EXPECT_EQ(SendMessageA(VOK_FormToolTip(*FForm), TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 10000);
  Application->SetHintHidePause(before);
}

struct ToolTipTextCase {
  const char* Hint;
  const char* Text;
};

class ToolTipTextTest : public ::testing::TestWithParam<ToolTipTextCase> {};

TEST_P(ToolTipTextTest, EveryLineBreakBecomesCarriageReturnAndLineFeed) {
  EXPECT_EQ(VOK_ToolTipText(VOK_HintLines(GetParam().Hint)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolTipTextTest,
                         ::testing::Values(ToolTipTextCase{"", ""}, ToolTipTextCase{"a", "a"},
                                           ToolTipTextCase{"a\rb", "a\r\nb"}, ToolTipTextCase{"a\r\nb", "a\r\nb"},
                                           ToolTipTextCase{"a\r", "a\r\n"}, ToolTipTextCase{"\r\r", "\r\n\r\n"},
                                           ToolTipTextCase{"a\nb", "a\r\nb"}));

// ----- Open dialog

// GetOpenFileNameA reads the filter as description and patterns, each ended by a NUL, up to
// an empty one: a description left without patterns, or a missing final NUL, would make it
// read a choice that is not there, or past the end.
TEST_F(FormTest, TheOpenDialogsFilterIsTheChoicesEndedByNulsAndOneMore) {
  using namespace std::string_literals;
  const struct {
    const char* Filter;
    std::string Expected;
  } kCases[] = {
      {"", ""s},
      {"Theora (*.ogv)|*.ogv", "Theora (*.ogv)\0*.ogv\0\0"s},
      {"Ogg (*.ogv;*.ogg)|*.ogv;*.ogg|All files|*.*", "Ogg (*.ogv;*.ogg)\0*.ogv;*.ogg\0All files\0*.*\0\0"s},
      {"Theora|*.ogv|Dangling", "Theora\0*.ogv\0\0"s},
      {"Empty||Theora|*.ogv;;*.ogg", "Theora\0*.ogv;*.ogg\0\0"s},
      {"Only a description", ""s},
  };
  TVOK_OpenDialog dialog(*FForm);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Filter);
    dialog.SetFilter(c.Filter);
    EXPECT_EQ(VOK_DialogFilter(dialog), c.Expected);
  }
}

// ----- Menu and the handler policy

TEST_F(FormTest, AChosenMenuItemRunsItsHandlerAndWhatItRaisesIsReported) {
  TVOK_MainMenu menu(*FForm);
  TVOK_MenuItem file(menu, "File");
  TVOK_MenuItem open(file, "Open");
  TVOK_MenuItem exit(file, "Exit");
  std::vector<TVOK_Object*> senders;
  open.OnClick = [&](TVOK_Object* Sender) {
    senders.push_back(Sender);
    throw std::runtime_error("Cannot open file C:\\videos\\Vistrel.ogv");
  };
  exit.OnClick = [&](TVOK_Object* Sender) {
    senders.push_back(Sender);
    throw 42;
  };
  Application->SetTitle("Vistrel");
  const HMENU fileMenu = GetSubMenu(GetMenu(HandleOf(*FForm)), 0);
  SendMessageA(HandleOf(*FForm), WM_COMMAND, MAKEWPARAM(GetMenuItemID(fileMenu, 0), 0), 0);
  SendMessageA(HandleOf(*FForm), WM_COMMAND, MAKEWPARAM(GetMenuItemID(fileMenu, 1), 0), 0);
  open.Click();
  EXPECT_EQ(senders, (std::vector<TVOK_Object*>{&open, &exit, &open}));
  ASSERT_EQ(FReports.size(), 3u);
  EXPECT_EQ(FReports[0], "Vistrel: Cannot open file C:\\videos\\Vistrel.ogv.");
  EXPECT_EQ(FReports[1], "Vistrel: An unknown error occurred.");
}

// ----- Window timer

// The system's timer behind its modal loops is set within the system's own limits; the
// class library's own loops keep the longest interval the same.
TEST(WindowTimerLimits, AreTheSystemsOwn) {
  EXPECT_EQ(kSystemTimerMinimumInterval, static_cast<unsigned>(USER_TIMER_MINIMUM));
  EXPECT_EQ(kWindowTimerMaximumInterval, static_cast<unsigned>(USER_TIMER_MAXIMUM));
}

// The class library's loop fires a due timer before the next message, however many are
// queued: the first firing finds the flood still in the queue. (The system's WM_TIMER would
// come only once the queue is empty.)
TEST_F(FormTest, ADueTimerFiresBetweenQueuedMessagesAndNotAfterThem) {
  TVOK_WindowTimer timer(*FForm);
  timer.SetInterval(1);
  bool queueHeldMessages = false;
  int firings = 0;
  timer.OnTimer = [&](TVOK_Object*) {
    if (firings++ == 0) {
      queueHeldMessages = HIWORD(GetQueueStatus(QS_POSTMESSAGE)) != 0;
    }
  };
  // The timer made due now, before the flood is queued.
  ASSERT_NE(VOK_LoopTimer(timer).Due(), 0);
  VOK_LoopTimer(timer).SetDue(ReadPerformanceCounter());
  for (int i = 0; i < 1000; ++i) {
    PostMessageA(HandleOf(*FForm), WM_NULL, 0, 0);
  }
  EXPECT_TRUE(ProcessMessagesUntil([&] { return firings > 0; }));
  EXPECT_TRUE(queueHeldMessages);
  std::printf("[ info ] the loop waits on a %s waitable timer\n",
              VOK_HighResolutionTimerWaits() ? "high-resolution" : "plain");
}

// A form made while the main form exists is owned by it, and its window goes with the main
// form's: its timer stops there, though the timer and its form are still there, fires no
// more even when made due, is not armed again, and goes after its form without touching
// the windows that are gone.
TEST_F(FormTest, ATimerStopsForGoodWhenItsFormsWindowGoesBeforeIt) {
  auto box = std::make_unique<TVOK_Form>(TVOK_BorderStyle::ToolWindow);
  auto timer = std::make_unique<TVOK_WindowTimer>(*box);
  timer->SetInterval(1);
  int firings = 0;
  timer->OnTimer = [&](TVOK_Object*) { ++firings; };
  ASSERT_TRUE(ArmedInterval(*box, *timer).has_value());
  FForm.reset();
  EXPECT_EQ(HandleOf(*box), nullptr);
  EXPECT_EQ(VOK_LoopTimer(*timer).Due(), 0);
  VOK_LoopTimer(*timer).SetDue(ReadPerformanceCounter());
  Application->ProcessMessages();
  EXPECT_EQ(firings, 0);
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  EXPECT_EQ(VOK_LoopTimer(*timer).Due(), 0);
  box.reset();
  timer->SetInterval(2);
  EXPECT_EQ(VOK_LoopTimer(*timer).Due(), 0);
  timer.reset();
  Application->ProcessMessages();
  EXPECT_EQ(firings, 0);
}

// A form owned by the main form goes with the main form's window, and its tooltip window
// with it: the form forgets that window, whose handle the system may give to another.
TEST_F(FormTest, AFormForgetsItsTooltipWindowWhenItsOwnWindowGoesBeforeIt) {
  auto box = std::make_unique<TVOK_Form>(TVOK_BorderStyle::ToolWindow);
  const HWND toolTip = VOK_FormToolTip(*box);
  ASSERT_NE(toolTip, nullptr);
  FForm.reset();
  EXPECT_EQ(HandleOf(*box), nullptr);
  EXPECT_FALSE(IsWindow(toolTip));
  EXPECT_EQ(VOK_FormToolTip(*box), nullptr);
  box->SetHint("Filename: clip.ogv");
  box.reset();
}

// ----- Modal showing and the message loop

// The fixture's main form and the tool window shown modally over it.
class ModalTest : public ModalFormTest {};

TEST_F(ModalTest, ShowModalDisablesTheOtherFormsAndEndsWhenTheFormCloses) {
  bool ownerEnabledDuring = true;
  bool boxVisibleDuring = false;
  bool buttonFocused = false;
  FSteps.push_back([&] {
    ownerEnabledDuring = IsWindowEnabled(HandleOf(*FForm)) != FALSE;
    boxVisibleDuring = IsWindowVisible(HandleOf(FBox)) != FALSE;
    buttonFocused = FButton.Focused();
  });
  FSteps.push_back([&] { SendMessageA(HandleOf(FBox), WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(FBox.ShowModal(), TVOK_ModalResult::Cancel);
  EXPECT_FALSE(ownerEnabledDuring);
  EXPECT_TRUE(boxVisibleDuring);
  EXPECT_TRUE(buttonFocused);
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*FForm)));
  EXPECT_FALSE(IsWindowVisible(HandleOf(FBox)));
  EXPECT_TRUE(IsWindow(HandleOf(FBox)));  // hidden, not destroyed
}

TEST_F(ModalTest, EscapeDoesNothingAndEnterPressesTheFocusedButton) {
  bool visibleAfterEscape = false;
  int clicks = 0;
  FButton.OnClick = [&](TVOK_Object*) {
    ++clicks;
    FBox.Close();
  };
  FSteps.push_back([&] {
    PostMessageA(HandleOf(FButton), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(HandleOf(FButton), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  });
  FSteps.push_back([&] { visibleAfterEscape = IsWindowVisible(HandleOf(FBox)) != FALSE; });
  FSteps.push_back([&] { PostMessageA(HandleOf(FButton), WM_KEYDOWN, VK_RETURN, 0); });
  EXPECT_EQ(FBox.ShowModal(), TVOK_ModalResult::Cancel);
  EXPECT_TRUE(visibleAfterEscape);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, RunEndsWhenTheMainFormClosesAndTheFormIsKept) {
  TVOK_WindowTimer timer(*FForm);
  timer.SetInterval(1);
  timer.OnTimer = [&](TVOK_Object*) { FForm->Close(); };
  FForm->Show();
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_FALSE(IsWindowVisible(HandleOf(*FForm)));
  EXPECT_TRUE(IsWindow(HandleOf(*FForm)));
}

TEST_F(FormTest, ClosingAFormThatIsNotTheMainOneOnlyHidesIt) {
  TVOK_Form other(TVOK_BorderStyle::Sizeable);
  other.Show();
  other.Close();
  EXPECT_FALSE(IsWindowVisible(HandleOf(other)));
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// ----- The picture

TEST_F(FormTest, ThePictureComesFromTheResourcesAtItsOwnSizeOverItsParentsColour) {
  FForm->SetClientWidth(345);
  FForm->SetClientHeight(233);
  TVOK_Panel band(*FForm);
  band.SetColor(TVOK_Color::BtnHighlight);
  band.SetBounds(0, 0, 345, 90);
  TVOK_Image image(band);
  EXPECT_FALSE(image.LoadPicture("NoSuchPicture"));
  ASSERT_TRUE(image.LoadPicture("AboutPicture"));
  EXPECT_EQ(image.Width(), 120);
  EXPECT_EQ(image.Height(), 90);
  FForm->Show();
  UpdateWindow(HandleOf(*FForm));

  const pictures::Canvas expected = pictures::DrawAboutPicture();
  const int width = expected.Width();
  const int height = expected.Height();
  ASSERT_EQ(ClientSize(HandleOf(image)).cx, MulDiv(width, static_cast<int>(VOK_WindowDpi(HandleOf(image))), 96));
  if (VOK_WindowDpi(HandleOf(image)) != 96) {
    GTEST_SKIP() << "the pixel comparison is made at 96 dots per inch";
  }
  // The image's own drawing, into a bitmap of ours.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ before = SelectObject(memory, bitmap);
  RedrawWindow(HandleOf(image), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC imageDC = GetDC(HandleOf(image));
  BitBlt(memory, 0, 0, width, height, imageDC, 0, 0, SRCCOPY);
  ReleaseDC(HandleOf(image), imageDC);
  const COLORREF band0 = GetSysColor(COLOR_BTNHIGHLIGHT);
  int differences = 0;
  std::string first;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const pictures::Rgba& pixel = expected.At(x, y);
      const COLORREF want = pixel.A == 0 ? band0 : RGB(pixel.R, pixel.G, pixel.B);
      const COLORREF got = GetPixel(memory, x, y);
      if (got != want) {
        if (differences++ == 0) {
          first = "at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
  }
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(differences, 0) << "first difference " << first;
}

// ----- The OpenGL surface

TEST_F(FormTest, ThePanelsSurfaceTakesThePixelFormatAContextAndEveryEntryPoint) {
  TVOK_OpenGLPanel panel(*FForm);
  panel.SetBounds(0, 0, 160, 120);
  FForm->Show();
  ASSERT_TRUE(LoadGLLibraries("OpenGL32.dll", "GLU32.dll"));
  const TVOK_HDC dc = GetPanelDC(panel);
  ASSERT_NE(dc, nullptr);
  // The same device context every time: the panel's class keeps its own.
  EXPECT_EQ(reinterpret_cast<HDC>(dc), GetDC(HandleOf(panel)));
  TVOK_PixelFormatDescriptor descriptor;
  descriptor.nSize = sizeof descriptor;
  descriptor.nVersion = 1;
  descriptor.dwFlags = kPFD_DRAW_TO_WINDOW | kPFD_SUPPORT_OPENGL | kPFD_DOUBLEBUFFER;
  descriptor.iPixelType = kPFD_TYPE_RGBA;
  descriptor.cColorBits = 32;
  descriptor.cStencilBits = 8;
  const int format = ChooseSurfacePixelFormat(dc, descriptor);
  ASSERT_GT(format, 0);
  ASSERT_TRUE(SetSurfacePixelFormat(dc, format, descriptor));
  PIXELFORMATDESCRIPTOR chosen{};
  DescribePixelFormat(reinterpret_cast<HDC>(dc), format, sizeof chosen, &chosen);
  EXPECT_NE(chosen.dwFlags & PFD_DOUBLEBUFFER, 0u);
  EXPECT_NE(chosen.dwFlags & PFD_SUPPORT_OPENGL, 0u);
  EXPECT_EQ(chosen.iPixelType, PFD_TYPE_RGBA);

  const TVOK_HGLRC context = CreateSurfaceContext(dc);
  ASSERT_NE(context, nullptr);
  MakeGLContextCurrent(dc, context, true);
  EXPECT_TRUE(GLEntryPointsResolved());
  EXPECT_FALSE(GLVersionText().empty());
  EXPECT_NE(GL().glGetIntegerv, nullptr);
  EXPECT_NE(GL().gluPerspective, nullptr);

  // Something else made current in between: the surface takes its context back.
  VOK_WGL().MakeCurrent(nullptr, nullptr);
  KeepSurfaceContextCurrent(dc, context);
  EXPECT_EQ(VOK_WGL().GetCurrentContext(), reinterpret_cast<HGLRC>(context));

  // A frame drawn on the surface is swapped.
  GL().glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
  GL().glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(SwapSurfaceBuffers(dc));
  VOK_WGL().MakeCurrent(nullptr, nullptr);
}

}  // namespace
}  // namespace VOK_Tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TVOK_Application application(argv[0]);
  return RUN_ALL_TESTS();
}
