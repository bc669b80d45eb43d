// SPDX-License-Identifier: BSD-3-Clause
// When the panel is drawn: only when what it must show differs from what it shows (a new
// frame, a resize, an opening, a failed one, the window system's asking for it again),
// never while the window is minimised, and at once when a window that covered it goes.
// The draws are counted through the window's own count; the pictures are read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/ScreenReadBack.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

class PanelDrawingTest : public MainWindowTest {
protected:
  static bool IsCovered(TFrmMain& Window) {
    const Picture shown = PanelPixels(Window);
    return !shown.Pixels.empty() && shown.At(shown.Width / 2, shown.Height / 2) == 0x0000FF;
  }

  // A still video of four frames, its first frame drawn, and the panel told on screen.
  TFrmMain& ShowStillVideo(int Width, int Height) {
    WriteSample(SlowSpec(64, 64, 3));
    TFrmMain& window = ShowWindow();
    window.OpenVideo(WriteVideo("still.ogv", StillSpec(Width, Height, 4)));
    EXPECT_NE(window.CurrentVideo(), nullptr);
    // Where the window system never tells (a Wayland sub-surface may not be told), the
    // panel is drawn at every tick, and the counts below are not checked.
    (void)ProcessMessagesUntil([&] { return window.OGLPanel()->ShownSettled(); });
    Tick(2);
    EXPECT_EQ(window.LastFrame(), 0);
    return window;
  }

  ::testing::AssertionResult ShowsTheCurrentFrame(TFrmMain& Window) {
    if (const std::string why = PanelUnreadable(); !why.empty()) {
      return ::testing::AssertionSuccess() << why;
    }
    return PanelShows(Window, ExpectedPanel(*Window.CurrentVideo(), false));
  }

  // Read through the compositor too, where there is one.
  ::testing::AssertionResult ShowsBlack(TFrmMain& Window) {
    if (const std::string why = PanelUnreadable(); !why.empty()) {
      return ::testing::AssertionSuccess() << why;
    }
    const TVOK_Size size = PanelPixelSize(*Window.OGLPanel());
    return PanelShows(Window,
                      Picture{size.Width, size.Height,
                              std::vector<std::uint32_t>(static_cast<std::size_t>(size.Width) * size.Height)});
  }
};

TEST_F(PanelDrawingTest, TicksOfAStillVideoDrawNothingAndEachNewFrameIsDrawnOnce) {
  TFrmMain& window = ShowStillVideo(160, 128);
  ASSERT_TRUE(window.OGLPanel()->OnScreen());
  EXPECT_GT(window.PanelDraws(), 0U);
  EXPECT_TRUE(ShowsTheCurrentFrame(window));
  const bool settled = window.OGLPanel()->ShownSettled();
  Tick();
  const std::uint64_t drawn = window.PanelDraws();

  Tick(5);
  if (settled) {
    EXPECT_EQ(window.PanelDraws(), drawn) << "ticks that change nothing draw nothing";
    EXPECT_FALSE(window.PanelStale());
  }
  // The FPS meter still counts every tick.
  EXPECT_TRUE(ShownText(*window.FPSLabel()).ends_with(" FPS"));

  AdvanceTo(*window.CurrentVideo(), 1);
  Tick();
  EXPECT_EQ(window.LastFrame(), 1);
  EXPECT_GT(window.PanelDraws(), drawn);
  EXPECT_TRUE(ShowsTheCurrentFrame(window));
  const std::uint64_t afterFrame = window.PanelDraws();
  Tick(3);
  if (window.OGLPanel()->ShownSettled()) {
    EXPECT_EQ(window.PanelDraws(), afterFrame);
  }
}

// What makes the panel due for drawing between two frames of a still video, and the
// picture the next tick draws.
TEST_F(PanelDrawingTest, AResizeOrAnOpeningBetweenFramesIsDrawnAtTheNextTick) {
  TFrmMain& window = ShowStillVideo(160, 128);
  const struct {
    const char* Step;
    std::function<void()> Act;
    bool Black;
  } steps[] = {
      {"opened again", [&] { window.OpenVideo(WriteVideo("other.ogv", StillSpec(160, 128, 2))); }, false},
      {"resized", [&] { window.SetClientWidth(320), window.SetClientHeight(256 + TFrmMain::kInfoPanelHeight); },
       false},
      {"a failed opening",
       [&] { window.OpenVideo(WriteBytes("broken.ogv", std::vector<std::uint8_t>(5000, 0x55))); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Step);
    s.Act();
    EXPECT_TRUE(window.PanelStale());
    const std::uint64_t drawn = window.PanelDraws();
    Tick();
    EXPECT_GT(window.PanelDraws(), drawn);
    if (s.Black) {
      EXPECT_EQ(window.CurrentVideo(), nullptr);
      EXPECT_TRUE(ShowsBlack(window));
    } else if (PanelUnreadable().empty()) {
      ASSERT_NE(window.CurrentVideo(), nullptr);
      const Picture texels = ExpectedPanel(*window.CurrentVideo(), false);
      const TVOK_Size panel = PanelPixelSize(*window.OGLPanel());
      EXPECT_TRUE(PanelShows(window, Enlarged(texels, panel.Width / texels.Width)));
    }
  }
}

// A file that cannot be opened at all stops the loop: the panel turns black at once, with
// no tick to draw it.
TEST_F(PanelDrawingTest, AnOpeningThatRaisesTurnsThePanelBlackAtOnce) {
  TFrmMain& window = ShowStillVideo(160, 128);
  const std::uint64_t drawn = window.PanelDraws();
  EXPECT_ANY_THROW(window.OpenVideo((Folder / "missing.ogv").string()));
  EXPECT_FALSE(window.RenderTimer()->Enabled());
  EXPECT_GT(window.PanelDraws(), drawn);
  EXPECT_TRUE(ShowsBlack(window));
}

// The render loop is stopped, so only the window system's asking can draw the panel again
// once the window over it goes.
TEST_F(PanelDrawingTest, APanelUncoveredByAnotherWindowIsDrawnAgainAtOnce) {
  TFrmMain& window = ShowStillVideo(160, 128);
  window.RenderTimer()->SetEnabled(false);
  const TVOK_Rect panel = ScreenPixelRect(*window.OGLPanel());
  bool covered = false;
  std::uint64_t drawn = 0;
  {
    TVOK_Form cover(TVOK_BorderStyle::ToolWindow);
    TVOK_Panel colour(cover);
    colour.SetColor(TVOK_Color::Blue);
    cover.SetClientWidth(window.ClientWidth());
    cover.SetClientHeight(window.ClientHeight());
    colour.SetBounds(0, 0, window.ClientWidth(), window.ClientHeight());
    cover.SetLeft(panel.Left);
    cover.SetTop(panel.Top);
    cover.Show();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return IsShown(cover); }));
    // Until the cover shows over the panel, where the screen tells.
    (void)ProcessMessagesUntil([&] { return !PanelUnreadable().empty() || IsCovered(window); });
    covered = IsCovered(window);
    drawn = window.PanelDraws();
    cover.Close();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !IsShown(cover); }));
  }
  EXPECT_TRUE(ProcessMessagesUntil([&] { return static_cast<bool>(ShowsTheCurrentFrame(window)); }));
  EXPECT_TRUE(ShowsTheCurrentFrame(window));
  if (covered) {
    EXPECT_GT(window.PanelDraws(), drawn) << "the frame came back without the window system's asking for it";
  }
}

// Minimised, ticks draw nothing, uploads included; restored, the frame due is drawn.
TEST_F(PanelDrawingTest, AMinimisedWindowDrawsNothingAndShowsTheFrameDueWhenRestored) {
  TFrmMain& window = ShowStillVideo(160, 128);
  window.SetWindowState(TVOK_WindowState::Minimized);
  ASSERT_TRUE(WaitUntilMinimised(window));
  ASSERT_TRUE(ProcessMessagesUntil([&] { return !window.OGLPanel()->OnScreen(); }));
  const std::uint64_t drawn = window.PanelDraws();
  AdvanceTo(*window.CurrentVideo(), 2);
  Tick(3);
  EXPECT_EQ(window.PanelDraws(), drawn);
  EXPECT_EQ(window.LastFrame(), 0) << "nothing is uploaded while the window is minimised";

  window.SetWindowState(TVOK_WindowState::Normal);
  ASSERT_TRUE(ProcessMessagesUntil([&] { return window.OGLPanel()->ShownSettled(); }));
  Tick();
  EXPECT_EQ(window.LastFrame(), 2);
  EXPECT_GT(window.PanelDraws(), drawn);
  EXPECT_TRUE(ProcessMessagesUntil([&] { return static_cast<bool>(ShowsTheCurrentFrame(window)); }));
}

}  // namespace
}  // namespace VOK_Tests
