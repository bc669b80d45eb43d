// SPDX-License-Identifier: BSD-3-Clause
// Opening videos into the Win32 main window: the window fit, the labels and the progress
// bar after frames, the FPS label after ticks, and the hint's tooltip.

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/windows/WindowsScreen.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

constexpr int kInfo = TFrmMain::kInfoPanelHeight;

struct FitCase {
  int ClientWidth;  // before the opening
  int PanelHeight;  // before the opening
  int W;
  int H;
  int LeftMove;  // expected change of the left and top edges
  int TopMove;
};

void PrintTo(const FitCase& Test, std::ostream* Out) {
  *Out << Test.ClientWidth << "x" << Test.PanelHeight << " to " << Test.W << "x" << Test.H;
}

class WindowFitTest : public MainWindowTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(WindowFitTest, PanelTakesTheFrameSizeAndTheCentreStaysWithTruncatedHalves) {
  const FitCase& param = GetParam();
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.SetClientWidth(param.ClientWidth);
  window.SetClientHeight(param.PanelHeight + kInfo);
  window.SetLeft(300);
  window.SetTop(200);
  const auto outerAt = [this](LONG Left, LONG Top) {
    return ProcessMessagesUntil([this, Left, Top] {
      const RECT outer = OuterRect(HandleOf(*Window));
      return outer.left == Left && outer.top == Top;
    });
  };
  ASSERT_TRUE(outerAt(300, 200));
  const RECT before = OuterRect(HandleOf(*Window));
  const SIZE panelBefore = ClientSize(HandleOf(*Window->OGLPanel()));
  ASSERT_EQ(panelBefore.cx, param.ClientWidth);
  ASSERT_EQ(panelBefore.cy, param.PanelHeight);

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(param.W, param.H, 2)));
  const RECT after = OuterRect(HandleOf(*Window));
  EXPECT_EQ(after.left, 300 + param.LeftMove);
  EXPECT_EQ(after.top, 200 + param.TopMove);
  // The frame around the client area is what it was: the outer size changes as the client's.
  EXPECT_EQ((after.right - after.left) - (before.right - before.left), param.W - param.ClientWidth);
  EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), param.H - param.PanelHeight);
  const SIZE client = ClientSize(HandleOf(*Window));
  EXPECT_EQ(client.cx, param.W);
  EXPECT_EQ(client.cy, param.H + kInfo);
  const SIZE panel = ClientSize(HandleOf(*Window->OGLPanel()));
  EXPECT_EQ(panel.cx, param.W);
  EXPECT_EQ(panel.cy, param.H);
  RECT info = OuterRect(window.InfoPanel()->Native().Handle);
  MapWindowPoints(nullptr, HandleOf(*Window), reinterpret_cast<POINT*>(&info), 2);
  EXPECT_EQ(info.left, 0);
  EXPECT_EQ(info.top, param.H);
  EXPECT_EQ(info.right, param.W);
  EXPECT_EQ(info.bottom, param.H + kInfo);
  EXPECT_EQ(window.QuadVertices()[2].X, static_cast<float>(param.W));
  EXPECT_EQ(window.QuadVertices()[2].Y, static_cast<float>(param.H));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFitTest,
                         ::testing::Values(
                             // Shrinking by 21 and 19 moves the edges by 10 and 9, not 11 and 10.
                             FitCase{341, 259, 320, 240, 10, 9},
                             // Growing by 21 moves them by 10 the other way.
                             FitCase{299, 219, 320, 240, -10, -10},
                             FitCase{TFrmMain::kDesignClientWidth, 563, 640, 480, 247, 41},
                             FitCase{320, 240, 320, 240, 0, 0}));

// On the small screen (1600 x 1200, run by tools/windows/test.sh on an X server of that
// size): windows the video would make larger than the monitor's work area.
class SmallScreenTest : public MainWindowTest {
protected:
  RECT WorkArea() const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(HandleOf(*Window), MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
  }

  static bool Contains(const RECT& Area, const RECT& Rect) {
    return Rect.left >= Area.left && Rect.top >= Area.top && Rect.right <= Area.right &&
           Rect.bottom <= Area.bottom;
  }

  static std::string Describe(const RECT& Rect) {
    return std::to_string(Rect.left) + "," + std::to_string(Rect.top) + " to " + std::to_string(Rect.right) + "," +
           std::to_string(Rect.bottom);
  }

  // The framed window, its panel and the strip's controls are all on the screen, and the
  // panel spans the work area's width or height with the picture's aspect ratio.
  void ExpectFittedInside(TFrmMain& Window) {
    const RECT area = WorkArea();
    const RECT outer = OuterRect(HandleOf(Window));
    EXPECT_TRUE(Contains(area, outer)) << Describe(outer) << " in " << Describe(area);
    const SIZE panel = ClientSize(HandleOf(*Window.OGLPanel()));
    const int chromeWidth = (outer.right - outer.left) - panel.cx;
    const int chromeHeight = (outer.bottom - outer.top) - panel.cy;
    EXPECT_LT(panel.cx, kFullHDWidth);
    EXPECT_TRUE(panel.cx == (area.right - area.left) - chromeWidth ||
                panel.cy == (area.bottom - area.top) - chromeHeight)
        << panel.cx << "x" << panel.cy << " in " << Describe(area);
    EXPECT_TRUE(KeepsTheAspectRatio(panel.cx, panel.cy, kFullHDWidth, kFullHDHeight));
    EXPECT_EQ(ClientSize(HandleOf(Window)).cy, panel.cy + kInfo);
    for (const TVOK_Control* control : {static_cast<const TVOK_Control*>(Window.FPSLabel()),
                                        static_cast<const TVOK_Control*>(Window.TimeLabel()),
                                        static_cast<const TVOK_Control*>(Window.Progress())}) {
      const RECT placed = OuterRect(control->Native().Handle);
      EXPECT_TRUE(Contains(area, placed)) << Describe(placed);
    }
  }
};

TEST_F(SmallScreenTest, AVideoLargerThanTheScreenIsScaledDownToItsAspectInsideTheWorkArea) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", FullHDSpec()));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window);
  EXPECT_EQ(window.QuadVertices()[2].X, static_cast<float>(ClientSize(HandleOf(*Window->OGLPanel())).cx));
}

// The sample is fitted before the window is first shown, and the centred window is kept
// inside the work area with its caption and menu on the screen.
TEST_F(SmallScreenTest, StartUpWithASampleLargerThanTheScreenComesUpInsideTheWorkArea) {
  WriteSample(FullHDSpec());
  TFrmMain& window = ShowWindowAsIs();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window);
}

int ProgressPosition(TFrmMain& Window) {
  return static_cast<int>(SendMessageA(Window.Progress()->Native().Handle, PBM_GETPOS, 0, 0));
}

int ProgressMaximum(TFrmMain& Window) {
  return static_cast<int>(SendMessageA(Window.Progress()->Native().Handle, PBM_GETRANGE, FALSE, 0));
}

std::string TimeText(TFrmMain& Window) { return WindowText(Window.TimeLabel()->Native().Handle); }

// The colours of the progress bar on the screen at a quarter and at three quarters of its
// width, on its middle row.
struct BarColours {
  std::uint32_t Quarter = 0;
  std::uint32_t ThreeQuarters = 0;
};

BarColours ShownBar(TFrmMain& Window) {
  const Picture bar = GrabClientArea(Window.Progress()->Native().Handle);
  if (bar.Width < 8 || bar.Height < 4) {
    return {};
  }
  return {bar.At(bar.Width / 4, bar.Height / 2), bar.At(bar.Width * 3 / 4, bar.Height / 2)};
}

// Waits until the bar on the screen is filled past three quarters of its width (Full) or
// not a quarter of it: the two places then show the same colour, the fill's or the
// background's. Returns what it showed last.
BarColours WaitForBar(TFrmMain& Window, bool Full, const BarColours& Empty) {
  BarColours shown;
  ProcessMessagesUntil([&] {
    shown = ShownBar(Window);
    const bool even = shown.Quarter == shown.ThreeQuarters;
    return Full ? even && shown.Quarter != Empty.Quarter : even;
  });
  return shown;
}

TEST_F(MainWindowTest, LabelsAndProgressFollowTheFramesToTheLastAndBackToTheFirst) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 10)));
  EXPECT_EQ(ProgressMaximum(window), 9);
  EXPECT_EQ(ProgressPosition(window), 0);

  Tick();
  EXPECT_EQ(TimeText(window), "00:00:000 / 00:09:000");
  // On the screen: an empty bar, one colour all along.
  ASSERT_GE(GrabClientArea(window.Progress()->Native().Handle).Width, 8);
  const BarColours empty = WaitForBar(window, false, {});
  EXPECT_EQ(empty.Quarter, empty.ThreeQuarters);
  for (int frame = 1; frame <= 9; ++frame) {
    AdvanceTo(*window.CurrentVideo(), frame);
    Tick();
    EXPECT_EQ(window.LastFrame(), frame);
    EXPECT_EQ(ProgressPosition(window), frame);
    if (frame == 5) {
      // Filled over half its width: past the quarter, short of three quarters.
      BarColours half;
      EXPECT_TRUE(ProcessMessagesUntil([&] {
        half = ShownBar(window);
        return half.Quarter != half.ThreeQuarters && half.ThreeQuarters == empty.ThreeQuarters;
      })) << ColourText(half.Quarter)
          << " and " << ColourText(half.ThreeQuarters);
    }
  }
  EXPECT_EQ(TimeText(window), "00:09:000 / 00:09:000");
  EXPECT_EQ(ProgressPosition(window), ProgressMaximum(window));
  // Filled to its end in another colour.
  const BarColours full = WaitForBar(window, true, empty);
  EXPECT_EQ(full.Quarter, full.ThreeQuarters);
  EXPECT_NE(full.ThreeQuarters, empty.ThreeQuarters)
      << ColourText(full.ThreeQuarters) << " on a full bar, as on an empty one";

  // At its end the video starts over.
  AdvanceTo(*window.CurrentVideo(), 0);
  Tick();
  EXPECT_EQ(window.LastFrame(), 0);
  EXPECT_EQ(TimeText(window), "00:00:000 / 00:09:000");
  EXPECT_EQ(ProgressPosition(window), 0);
}

// The FPS label says how many ticks the last measured second had, and keeps its right
// edge 8 pixels from the strip's right side whatever the width of its text.
TEST_F(MainWindowTest, FPSLabelCountsTheTicksAndKeepsItsRightEdge) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const HWND label = window.FPSLabel()->Native().Handle;
  const HWND strip = window.InfoPanel()->Native().Handle;
  // Ticks until a second has been measured: the label then holds a count.
  ASSERT_TRUE(ProcessMessagesUntil([&] {
    Tick();
    return WindowText(label) != "60 fps";
  }));
  const std::string text = WindowText(label);
  ASSERT_TRUE(text.ends_with(" FPS")) << text;
  const std::string count = text.substr(0, text.size() - 4);
  EXPECT_FALSE(count.empty());
  EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << text;
  EXPECT_EQ(text, window.FPSLabel()->Caption());

  RECT bounds = OuterRect(label);
  MapWindowPoints(nullptr, strip, reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(bounds.right, ClientSize(strip).cx - 8);
  EXPECT_EQ(bounds.top, 26);
}

// The tool of the tooltip for a control, as the tooltip holds it.
std::string ToolText(HWND ToolTip, HWND Tool) {
  std::vector<char> text(4096, '\0');
  TTTOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = GetParent(Tool);
  info.uId = reinterpret_cast<UINT_PTR>(Tool);
  info.lpszText = text.data();
  SendMessageA(ToolTip, TTM_GETTEXTA, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(&info));
  return text.data();
}

// The height of Lines lines of text in the tooltip's font.
int LinesHeight(HWND ToolTip, int Lines) {
  HDC dc = GetDC(ToolTip);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(ToolTip, WM_GETFONT, 0, 0));
  const HGDIOBJ before = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(ToolTip, dc);
  return Lines * metrics.tmHeight;
}

TEST_F(MainWindowTest, HintHasFiveLinesAndTheTooltipShowsThemAsFiveLines) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  ogvmaker::OgvParams spec = SlowSpec(160, 128, 30);
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  window.OpenVideo(WriteVideo("some folder\\clip.ogv", spec));

  EXPECT_EQ(window.Hint(), "Filename: clip.ogv\rSize: 160x128\rFrame Count: 29\rFPS: 29\rDuration: 00:00:967");
  const std::string lines =
      "Filename: clip.ogv\r\nSize: 160x128\r\nFrame Count: 29\r\nFPS: 29\r\nDuration: 00:00:967";
  const HWND toolTip = window.Native().ToolTip;
  ASSERT_NE(toolTip, nullptr);
  // Every part of the window shows the form's hint.
  for (TVOK_Control* control : std::initializer_list<TVOK_Control*>{
           window.OGLPanel(), window.InfoPanel(), window.TimeLabel(), window.FPSLabel(), window.Progress()}) {
    EXPECT_EQ(ToolText(toolTip, control->Native().Handle), lines) << ClassOf(control->Native().Handle);
  }

  // Shown over the picture, where the pointer rests: five lines high.
  POINT centre{80, 64};
  ClientToScreen(HandleOf(*Window->OGLPanel()), &centre);
  SetCursorPos(centre.x - 1, centre.y);
  SetCursorPos(centre.x, centre.y);
  ASSERT_TRUE(ProcessMessagesUntil([toolTip] { return IsWindowVisible(toolTip) != FALSE; }));
  TTTOOLINFOA current{};
  current.cbSize = sizeof current;
  ASSERT_NE(SendMessageA(toolTip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)), 0);
  EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(HandleOf(*Window->OGLPanel())));
  const SIZE shown = ClientSize(toolTip);
  EXPECT_GE(shown.cy, LinesHeight(toolTip, 5));
  EXPECT_LT(shown.cy, LinesHeight(toolTip, 6));
  SendMessageA(toolTip, TTM_POP, 0, 0);
  SetCursorPos(0, 0);
}

}  // namespace
}  // namespace VOK_Tests
