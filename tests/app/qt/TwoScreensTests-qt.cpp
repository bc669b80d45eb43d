// SPDX-License-Identifier: BSD-3-Clause
// Windows on a desktop of 2880 x 1200 over two monitors, 1280 x 1024 at 0,0 and 1600 x 1200
// at 1280,0 (tools/setup/two-screens.sh), under openbox: with both monitors in the screen
// list, and under Xinerama, where the list holds only the first. The fit to a video and the
// About box keep a window on the screen under its centre, and where no listed screen is
// under it, on the desktop: no window is moved onto another screen.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>

#include "tests/app/AboutFixture.h"
#include "tests/app/ScreenReadBack.h"

namespace VOK_Tests {
namespace {

constexpr int kInfo = TFrmMain::kInfoPanelHeight;
constexpr int kFirstMonitorRight = 1280;
constexpr TVOK_Rect kDesktop{0, 0, 2880, 1200};
constexpr int kPlacedTop = 400;

std::string Describe(const TVOK_Rect& Rect) {
  return std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + " " + std::to_string(Rect.Width) + "x" +
         std::to_string(Rect.Height);
}

bool Inside(const TVOK_Rect& Area, const TVOK_Rect& Rect) {
  return Rect.Left >= Area.Left && Rect.Top >= Area.Top && Rect.Left + Rect.Width <= Area.Left + Area.Width &&
         Rect.Top + Rect.Height <= Area.Top + Area.Height;
}

// Whether the window system lists the second monitor as a screen (not under Xinerama).
bool SecondMonitorListed() { return QGuiApplication::screens().size() > 1; }

// The left edge a fit keeps the window's centre with, the halves truncated.
int CentreKept(const TVOK_Rect& Before, int ClientWidth) { return Before.Left - (1024 - ClientWidth) / 2; }

// Where a window is put before a 1024 x 768 video opens in it, and where its left edge
// must be afterwards, from its outer frame and client width before.
struct AcrossCase {
  const char* Name;
  int CentreX;
  int (*ExpectedLeft)(const TVOK_Rect& Before, int ClientWidth, int OuterWidthAfter);
};

void PrintTo(const AcrossCase& Test, std::ostream* Out) { *Out << Test.Name; }

class TwoScreensFitTest : public MainWindowTest, public ::testing::WithParamInterface<AcrossCase> {};

TEST_P(TwoScreensFitTest, TheFitKeepsTheWindowOnTheScreenUnderItsCentre) {
  const AcrossCase& test = GetParam();
  WriteSample(SlowSpec(160, 128, 3));
  TFrmMain& window = ShowWindow();
  const TVOK_Rect shown = OuterPixelRect(window);
  ASSERT_TRUE(PlaceOuterPixels(window, {test.CentreX - shown.Width / 2, kPlacedTop, shown.Width, shown.Height}));
  const TVOK_Rect before = OuterPixelRect(window);
  const TVOK_Size client = ClientPixelSize(window);

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(1024, 768, 2)));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  const int outerWidth = before.Width + 1024 - client.Width;
  const int left = test.ExpectedLeft(before, client.Width, outerWidth);
  const int top = kPlacedTop - (768 - (client.Height - kInfo)) / 2;
  EXPECT_TRUE(ProcessMessagesUntil([&] {
    const TVOK_Rect outer = OuterPixelRect(window);
    return outer.Left == left && outer.Top == top;
  })) << "from "
      << Describe(before) << " to " << Describe(OuterPixelRect(window)) << ", not " << left << "," << top;
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{1024, 768}));
  EXPECT_TRUE(Inside(kDesktop, OuterPixelRect(window))) << Describe(OuterPixelRect(window));
}

INSTANTIATE_TEST_SUITE_P(
    Places, TwoScreensFitTest,
    ::testing::Values(
        // Well inside the second monitor (under Xinerama beyond the listed screen): the
        // centre stays, the halves truncated.
        AcrossCase{"OnTheSecondMonitor", 2100,
                   [](const TVOK_Rect& Before, int ClientWidth, int) { return CentreKept(Before, ClientWidth); }},
        // Straddling the monitors' edge with the centre on the first: kept inside it, its
        // right edge on the first monitor's.
        AcrossCase{"StraddlingCentreOnTheFirst", 1200,
                   [](const TVOK_Rect&, int, int OuterWidth) { return kFirstMonitorRight - OuterWidth; }},
        // With the centre on the second: its left edge on the second monitor's; under
        // Xinerama, on no listed screen, it stays inside the desktop with its centre.
        AcrossCase{"StraddlingCentreOnTheSecond", 1350,
                   [](const TVOK_Rect& Before, int ClientWidth, int) {
                     return SecondMonitorListed() ? kFirstMonitorRight : CentreKept(Before, ClientWidth);
                   }}),
    [](const ::testing::TestParamInfo<AcrossCase>& info) { return std::string(info.param.Name); });

class TwoScreensAboutTest : public HelpAboutTest {};

TEST_F(TwoScreensAboutTest, HelpAboutComesUpCentredOverAWindowOnTheSecondMonitor) {
  const TVOK_Rect shown = OuterPixelRect(*Window);
  ASSERT_TRUE(PlaceOuterPixels(*Window, {2019, kPlacedTop, shown.Width, shown.Height}));
  const AboutPlacement showing = ChooseHelpAbout();
  EXPECT_TRUE(showing.Visible);
  EXPECT_EQ(showing.Settled, showing.Expected) << showing.Settled.X << "," << showing.Settled.Y << ", not "
                                               << showing.Expected.X << "," << showing.Expected.Y;
  EXPECT_GT(showing.Settled.X, kFirstMonitorRight);
}

}  // namespace
}  // namespace VOK_Tests
