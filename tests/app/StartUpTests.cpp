// SPDX-License-Identifier: BSD-3-Clause
// Start-up with and without the sample, the render loop's first ticks, the first showing's
// centring, and File > Exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "tests/app/ScreenReadBack.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// Checks the state the main window is in after creation, showing and ticking, with a sample that
// opens, with none and with a file that fails to open, and how the message loop ends. The sample
// has to be written before the window is created, since creation already tries to open it. Object
// state is compared with what the window system shows, and panel pixels are read only where
// PanelUnreadable gives no reason against it. IsTurnedFill compares the four texture corners
// exactly and in order, so the same corners starting from another one do not match.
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
  EXPECT_EQ(window.Caption(), " Vistrel");
  EXPECT_EQ(ShownText(window), " Vistrel");
  EXPECT_EQ(Application->HintHidePause(), 10000);
  EXPECT_TRUE(CountFramesOnOpen);
  EXPECT_TRUE(window.GLReady());
  EXPECT_NE(window.RenderContext(), nullptr);
  EXPECT_NE(window.VideoTexture(), 0U);

  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->FileName(), SamplePath());
  EXPECT_TRUE(IsTurnedFill(window.QuadTexCoords()));
  EXPECT_EQ(window.ClientWidth(), 128);
  EXPECT_EQ(window.ClientHeight(), 128 + TFrmMain::kInfoPanelHeight);
  EXPECT_EQ(window.QuadVertices()[2].X, 128.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 128.0F);
  // The bar runs over frame indexes, not a count: ten frames are numbered 0 to 9.
  EXPECT_EQ(window.Progress()->Max(), 9);
  EXPECT_EQ(ShownProgressRange(*window.Progress()), (TVOK_ProgressRange{0, 9}));
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 0);

  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(window.RenderTimer()->Interval(), 1U);
  EXPECT_EQ(ArmedInterval(window, *window.RenderTimer()), 1U)
      << "the render loop ticks at the millisecond asked for";
  EXPECT_EQ(window.OpenDialog()->InitialDir(), (Folder / "videos").string());
  // These texts stand until the first tick rewrites them, so they have to be read before Tick
  // below.
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00 / 00:00");
  EXPECT_EQ(ShownText(*window.FPSLabel()), "60 fps");

  ShowWindowAsIs();
  EXPECT_EQ(ClientPixelSize(window), (TVOK_Size{128, 128 + TFrmMain::kInfoPanelHeight}));
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{128, 128}));
  Tick(2);
  // Each frame lasts 1000 seconds, so the time the test itself takes cannot move playback past
  // frame 0.
  EXPECT_EQ(window.LastFrame(), 0);
  // Nine frames of 1000 seconds: minutes go on past 59.
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 150:00:000");
  const std::string fps = ShownText(*window.FPSLabel());
  // " FPS" is four characters, so a longer text proves that something stands before the unit; the
  // measured rate itself varies from run to run.
  EXPECT_TRUE(fps.size() > 4 && fps.ends_with(" FPS")) << fps;

  // The skip returns from the test, so it comes after the checks that need no screen pixels.
  if (const std::string why = PanelUnreadable(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), true)));
}

// Centred by its outer size once the window manager has framed it.
TEST_F(WindowPlacementTest, FirstShowingCentresTheFramedWindowOnTheDesktop) {
  WriteSample(SlowSpec(320, 240, 3));
  TFrmMain& window = ShowWindowAsIs();
  if (WindowsAreFramed()) {
    EXPECT_TRUE(HasFrame(window)) << "the window manager gave no frame";
  }
  const TVOK_Rect desktop = DesktopPixelRect(window);
  const auto centred = [&] {
    const TVOK_Rect outer = OuterPixelRect(window);
    // Adding the desktop's origin keeps this right where the desktop does not start at 0. The
    // halves are whole pixels: 1920 wide with an outer width of 325 leaves 1595, giving an offset
    // of 797.
    return outer.Left == desktop.Left + (desktop.Width - outer.Width) / 2 &&
           outer.Top == desktop.Top + (desktop.Height - outer.Height) / 2;
  };
  // The frame can arrive after the window is shown and changes the outer size, so the rectangle is
  // read anew on each try instead of once.
  EXPECT_TRUE(ProcessMessagesUntil(centred))
      << "outer " << OuterPixelRect(window).Left << "," << OuterPixelRect(window).Top << " "
      << OuterPixelRect(window).Width << "x" << OuterPixelRect(window).Height;
  // The class library reports the same outer frame.
  EXPECT_EQ(window.BoundsRect(), OuterPixelRect(window));
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{320, 240}));
}

TEST_F(MainWindowTest, MissingSampleIsReportedAndLeavesTheWindowUpWithTheLoopStopped) {
  // No sample is written first, so the path the window tries at creation names no file.
  TFrmMain& window = CreateMainWindow();

  ASSERT_EQ(Reports.size(), 1U);
  EXPECT_EQ(Reports[0].Caption, "Vistrel");
  EXPECT_EQ(Reports[0].Text, "Cannot open file " + SamplePath() + ".");
  EXPECT_TRUE(window.GLReady());
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_FALSE(window.RenderTimer()->Enabled());
  EXPECT_EQ(window.ClientWidth(), TFrmMain::kDesignClientWidth);
  EXPECT_EQ(window.ClientHeight(), TFrmMain::kDesignClientHeight);

  ShowWindow();
  EXPECT_TRUE(IsShown(window));
  EXPECT_EQ(ClientPixelSize(window), (TVOK_Size{TFrmMain::kDesignClientWidth, TFrmMain::kDesignClientHeight}));
  EXPECT_EQ(ShownText(*window.FPSLabel()), "60 fps");
  Tick();
  // The reason is kept and the skip left to the end, because skipping here would leave the
  // reopening below unchecked.
  const std::string unreadable = PanelUnreadable();
  if (unreadable.empty()) {
    EXPECT_TRUE(PanelShowsBlack(window));
  }

  // The window goes on: a file that opens starts the loop again.
  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 4)));
  EXPECT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  // Still the one report from start-up: opening the clip added none.
  EXPECT_EQ(Reports.size(), 1U);
  if (!unreadable.empty()) {
    GTEST_SKIP() << "the black panel is not read: " << unreadable;
  }
}

TEST_F(MainWindowTest, TickWithoutAVideoPresentsBlackAndStillAdvancesOpenVideos) {
  WriteSample(SlowSpec(128, 128, 10));
  TFrmMain& window = ShowWindow();
  // Ogg pages begin with "OggS", which a run of one repeated byte cannot contain, so the open
  // fails and the window is left without a video.
  window.OpenVideo(WriteBytes("broken.ogv", std::vector<std::uint8_t>(5000, 0x55)));
  ASSERT_EQ(window.CurrentVideo(), nullptr);

  // A second holder keeps a video open in the manager although the window shows none.
  TVOK_TheoraVideo* other = VideoManager->Load(WriteVideo("other.ogv", SlowSpec(64, 64, 5)));
  ASSERT_TRUE(other->Loaded());
  // Taken right before a single Tick, so that the difference afterwards is that one tick's
  // DeltaTime.
  const double before = other->PlayTime();
  Tick();
  const std::string unreadable = PanelUnreadable();
  if (unreadable.empty()) {
    EXPECT_TRUE(PanelShowsBlack(window));
  }
  // Without this, a delta of zero would let the next comparison pass although the video had not
  // moved.
  EXPECT_GT(TimerSystem->DeltaTime(), 0.0L);
  EXPECT_DOUBLE_EQ(other->PlayTime(), before + static_cast<double>(TimerSystem->DeltaTime()));
  // Gives back the hold that Load took for this test.
  other->Release();
  if (!unreadable.empty()) {
    GTEST_SKIP() << "the black panel is not read: " << unreadable;
  }
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndEndsTheMessageLoop) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  // Queued before the loop starts, since RunMessageLoop does not return until the loop has ended.
  ChooseMenuItemLater(window, "File", "Exit");
  bool endedByGuard = false;
  const int exitCode = RunMessageLoop(endedByGuard);
  // Tells an exit by the menu command from a loop that the guard had to stop, which would
  // otherwise look like a normal return.
  EXPECT_FALSE(endedByGuard) << "Exit did not end the message loop";
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(IsShown(window));
}

}  // namespace
}  // namespace VOK_Tests
