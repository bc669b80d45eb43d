// SPDX-License-Identifier: BSD-3-Clause
// The main window's fit to a video inside the work area of its screen, and the placement
// that keeps a window inside that area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/VOK_ScreenFit.h"

namespace VOK_Tests {

namespace {

constexpr int kStrip = 41;
// A frame of 4 pixels a side with a caption and a menu bar 42 high over the client area.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 50;
// The design window (client 1134 x 604) centred on a 1600 x 1200 screen.
constexpr TVOK_Size kDesignClient{1134, 604};
constexpr TVOK_Rect kDesignOn1600{229, 273, 1134 + kFrameWidth, 604 + kFrameHeight};

TVOK_Rect Framed(int Left, int Top, TVOK_Size Client) {
  return {Left, Top, Client.Width + kFrameWidth, Client.Height + kFrameHeight};
}

struct FitCase {
  std::string Name;
  TVOK_Size Video;
  TVOK_Rect Bounds;
  TVOK_Size Client;
  TVOK_Rect WorkArea;
  TVOK_Placement Expected;
};

void PrintTo(const FitCase& test, std::ostream* out) { *out << test.Name; }

class WindowFitArithmeticTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitArithmeticTest, PlacesTheFittedWindowInsideTheWorkArea) {
  const FitCase& param = GetParam();
  const TVOK_Placement fit =
      FitWindowToVideoFrame(param.Video, kStrip, param.Bounds, param.Client, param.WorkArea);
  EXPECT_EQ(fit.Position, param.Expected.Position) << fit.Position.X << "," << fit.Position.Y;
  EXPECT_EQ(fit.Client, param.Expected.Client) << fit.Client.Width << "x" << fit.Client.Height;
  // The panel keeps the picture's aspect ratio to within the rounding of one side.
  const int panelHeight = fit.Client.Height - kStrip;
  EXPECT_LE(std::abs(static_cast<long long>(fit.Client.Width) * param.Video.Height -
                     static_cast<long long>(panelHeight) * param.Video.Width),
            std::max(param.Video.Width, param.Video.Height));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFitArithmeticTest,
    ::testing::Values(
        // Where the framed window fits, the panel takes the video's size and the centre
        // stays, the halves truncated toward zero: 1134 to 640 moves the left edge by 247,
        // a panel 563 to 480 the top by 41.
        FitCase{"Fits", {640, 480}, kDesignOn1600, kDesignClient, {0, 0, 1600, 1200}, {{476, 314}, {640, 521}}},
        // Shrinking by 21 and 19 moves the edges by 10 and 9.
        FitCase{"OddHalves",
                {320, 240},
                Framed(300, 200, {341, 300}),
                {341, 300},
                {0, 0, 1600, 1200},
                {{310, 209}, {320, 281}}},
        // 1920 x 1080 on 1600 x 1200: the width runs out first, 1592 x 895.5 rounds to 896.
        FitCase{
            "TooWide", {1920, 1080}, kDesignOn1600, kDesignClient, {0, 0, 1600, 1200}, {{0, 107}, {1592, 937}}},
        FitCase{"TooTall", {480, 1600}, kDesignOn1600, kDesignClient, {0, 0, 1600, 1200}, {{629, 0}, {333, 1150}}},
        FitCase{"TooWideAndTooTall",
                {4000, 3000},
                kDesignOn1600,
                kDesignClient,
                {0, 0, 1600, 1200},
                {{57, 0}, {1479, 1150}}},
        // A 1080p video on a 1080p screen: the frame and the strip leave 989 rows.
        FitCase{"FullHDOnFullHD",
                {1920, 1080},
                Framed(389, 213, kDesignClient),
                kDesignClient,
                {0, 0, 1920, 1080},
                {{77, 0}, {1758, 1030}}},
        // A framed window exactly the work area's size is kept; one pixel wider is scaled.
        FitCase{"ExactlyTheWorkArea",
                {1592, 1109},
                kDesignOn1600,
                kDesignClient,
                {0, 0, 1600, 1200},
                {{0, 0}, {1592, 1150}}},
        FitCase{"OnePixelTooWide",
                {1593, 1109},
                kDesignOn1600,
                kDesignClient,
                {0, 0, 1600, 1200},
                {{0, 1}, {1592, 1149}}},
        // No room for even the frame and the strip: a 1 x 1 panel, the caption's corner
        // kept on the area.
        FitCase{"TinyWorkArea", {640, 480}, kDesignOn1600, kDesignClient, {0, 0, 100, 60}, {{91, 0}, {1, 42}}},
        // A panel along the top edge: the window stays below it.
        FitCase{"TopPanel",
                {640, 700},
                Framed(229, 30, kDesignClient),
                kDesignClient,
                {0, 28, 1600, 1172},
                {{476, 28}, {640, 741}}},
        // A fitting window whose kept centre would put it over the right and bottom edges.
        FitCase{"OverTheRightAndBottomEdges",
                {640, 480},
                Framed(1400, 900, {341, 300}),
                {341, 300},
                {0, 0, 1600, 1200},
                {{952, 629}, {640, 521}}},
        // A screen left of the primary one.
        FitCase{"ScreenLeftOfThePrimary",
                {1920, 1080},
                Framed(-1371, 273, kDesignClient),
                kDesignClient,
                {-1600, 0, 1600, 1200},
                {{-1600, 107}, {1592, 937}}},
        // No work area known: the fit of the video's own size, wherever it lands.
        FitCase{"UnknownWorkArea",
                {1920, 1080},
                kDesignOn1600,
                kDesignClient,
                {0, 0, 0, 0},
                {{-164, 15}, {1920, 1121}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.Name; });

TEST(KeepInsideWorkArea, MovesAWindowTheLeastAndKeepsTheTopLeftOfOneTooLarge) {
  struct Case {
    TVOK_Rect Outer;
    TVOK_Rect WorkArea;
    TVOK_Point Expected;
  };
  const Case cases[] = {
      {{100, 100, 300, 200}, {0, 0, 800, 600}, {100, 100}},
      {{-20, -30, 300, 200}, {0, 0, 800, 600}, {0, 0}},
      {{700, 500, 300, 200}, {0, 0, 800, 600}, {500, 400}},
      // The design window centred on 640 x 480 (800 x 600 at 125 %): its caption and
      // menu go on the screen's top-left corner.
      {{-251, -112, 1142, 704}, {0, 0, 640, 480}, {0, 0}},
      {{-251, -112, 1142, 704}, {0, 24, 640, 456}, {0, 24}},
      {{-251, -112, 1142, 704}, {0, 0, 0, 0}, {-251, -112}},
  };
  for (const Case& test : cases) {
    const TVOK_Point place = KeepInsideWorkArea(test.Outer, test.WorkArea);
    EXPECT_EQ(place, test.Expected) << test.Outer.Left << "," << test.Outer.Top << " gave " << place.X << ","
                                    << place.Y;
  }
}

// Two monitors side by side, the first with a panel of 24 along its top; and a server that
// lists only the first of them on a desktop that spans both.
const TVOK_Screen kLeftMonitor{{0, 0, 1280, 1024}, {0, 24, 1280, 1000}};
const TVOK_Screen kRightMonitor{{1280, 0, 1600, 1200}, {1280, 0, 1600, 1200}};
const std::vector<TVOK_Screen> kTwoMonitors{kLeftMonitor, kRightMonitor};
const std::vector<TVOK_Screen> kFirstListed{kLeftMonitor};
constexpr TVOK_Rect kWideDesktop{0, 0, 2880, 1200};

TEST(WorkAreaAround, IsTheWorkAreaOfTheScreenUnderTheCentreElseTheDesktop) {
  struct Case {
    const char* Name;
    TVOK_Rect Outer;
    std::vector<TVOK_Screen> Screens;
    TVOK_Rect Desktop;
    TVOK_Rect Expected;
  };
  const Case cases[] = {
      {"on the first", {100, 100, 400, 300}, kTwoMonitors, kWideDesktop, kLeftMonitor.WorkArea},
      {"on the second", {1900, 300, 400, 300}, kTwoMonitors, kWideDesktop, kRightMonitor.WorkArea},
      // Straddling the edge: the screen under the centre counts, however much lies on the other.
      {"centre just left of the edge", {1000, 100, 558, 300}, kTwoMonitors, kWideDesktop, kLeftMonitor.WorkArea},
      {"centre on the edge", {1000, 100, 560, 300}, kTwoMonitors, kWideDesktop, kRightMonitor.WorkArea},
      // A centre under a panel is still on its screen.
      {"centre in the panel", {100, -140, 400, 300}, kTwoMonitors, kWideDesktop, kLeftMonitor.WorkArea},
      // The centre beyond every listed screen: the desktop, and, not knowing that, the
      // screens' union.
      {"beyond the listed screen", {2019, 300, 488, 589}, kFirstListed, kWideDesktop, kWideDesktop},
      {"off both monitors", {3000, 300, 400, 300}, kTwoMonitors, {}, kWideDesktop},
      {"below the shorter monitor", {100, 1050, 400, 100}, kTwoMonitors, {}, kWideDesktop},
      {"nothing known", {100, 100, 400, 300}, {}, {}, {}},
  };
  for (const Case& test : cases) {
    const TVOK_Rect area = WorkAreaAround(test.Outer, test.Screens, test.Desktop);
    EXPECT_EQ(area, test.Expected) << test.Name << ": " << area.Left << "," << area.Top << " " << area.Width << "x"
                                   << area.Height;
  }
}

// The fit in the area around the window: a window on the second monitor, or beyond the
// only listed one, keeps its centre there when a larger video opens.
TEST(WorkAreaAround, KeepsAFittedWindowOnItsOwnScreen) {
  struct Case {
    const char* Name;
    TVOK_Rect Bounds;
    std::vector<TVOK_Screen> Screens;
    TVOK_Placement Expected;
  };
  constexpr TVOK_Size kClient{480, 539};
  const Case cases[] = {
      // 2019 - (1024 - 480) div 2 = 1747; 300 - (768 - 498) div 2 = 165.
      {"on the second monitor", Framed(2019, 300, kClient), kTwoMonitors, {{1747, 165}, {1024, 809}}},
      {"beyond the listed screen", Framed(2019, 300, kClient), kFirstListed, {{1747, 165}, {1024, 809}}},
      // Near the desktop's right edge: pushed left only as far as the desktop's edge.
      {"at the desktop's edge", Framed(2380, 300, kClient), kFirstListed, {{2880 - 1032, 165}, {1024, 809}}},
      // Straddling, its centre on the first monitor: kept inside that monitor's work area.
      {"straddling", Framed(1000, 300, kClient), kTwoMonitors, {{1280 - 1032, 165}, {1024, 809}}},
  };
  for (const Case& test : cases) {
    const TVOK_Placement fit = FitWindowToVideoFrame({1024, 768}, kStrip, test.Bounds, kClient,
                                                     WorkAreaAround(test.Bounds, test.Screens, kWideDesktop));
    EXPECT_EQ(fit.Position, test.Expected.Position)
        << test.Name << ": " << fit.Position.X << "," << fit.Position.Y;
    EXPECT_EQ(fit.Client, test.Expected.Client) << test.Name;
  }
}

}  // namespace

}  // namespace VOK_Tests
