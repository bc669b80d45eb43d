// SPDX-License-Identifier: BSD-3-Clause
// Opening videos: the window fit with its truncated halves, videos larger than the screen,
// the strip's controls anchored, the hint over every part of the window, the labels and
// the progress bar over the frames, the still bar of a short video, and failed openings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/app/ScreenReadBack.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

constexpr int kInfo = TFrmMain::kInfoPanelHeight;

std::string Describe(const TVOK_Rect& Rect) {
  return std::to_string(Rect.Left) + "," + std::to_string(Rect.Top) + " " + std::to_string(Rect.Width) + "x" +
         std::to_string(Rect.Height);
}

bool Contains(const TVOK_Rect& Area, const TVOK_Rect& Rect) {
  return Rect.Left >= Area.Left && Rect.Top >= Area.Top && Rect.Left + Rect.Width <= Area.Left + Area.Width &&
         Rect.Top + Rect.Height <= Area.Top + Area.Height;
}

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
  // Under a window manager the outer position is the framed window's, once it has moved.
  const auto outerAt = [&window](int Left, int Top) {
    return ProcessMessagesUntil([&window, Left, Top] {
      const TVOK_Rect outer = OuterPixelRect(window);
      return outer.Left == Left && outer.Top == Top;
    });
  };
  ASSERT_TRUE(outerAt(300, 200));
  const TVOK_Rect before = OuterPixelRect(window);
  ASSERT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{param.ClientWidth, param.PanelHeight}));

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(param.W, param.H, 2)));
  EXPECT_EQ(window.Left(), 300 + param.LeftMove);
  EXPECT_EQ(window.Top(), 200 + param.TopMove);
  EXPECT_TRUE(outerAt(300 + param.LeftMove, 200 + param.TopMove)) << Describe(OuterPixelRect(window));
  // The frame around the client area is what it was: the outer size changes as the client's.
  const TVOK_Rect after = OuterPixelRect(window);
  EXPECT_EQ(after.Width - before.Width, param.W - param.ClientWidth);
  EXPECT_EQ(after.Height - before.Height, param.H - param.PanelHeight);
  EXPECT_EQ(window.ClientWidth(), param.W);
  EXPECT_EQ(window.ClientHeight(), param.H + kInfo);
  EXPECT_EQ(ClientPixelSize(window), (TVOK_Size{param.W, param.H + kInfo}));
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{param.W, param.H}));
  EXPECT_EQ(ClientPixelRect(*window.InfoPanel()), (TVOK_Rect{0, param.H, param.W, kInfo}));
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

// On the small screen (1600 x 1200 with a window manager): windows the video would make
// larger than the work area.
class SmallScreenTest : public MainWindowTest {
protected:
  // The framed window, its panel and the strip's controls are all on the screen, and the
  // panel spans the work area's width or height with the picture's aspect ratio.
  static void ExpectFittedInside(TFrmMain& Window) {
    const TVOK_Rect area = WorkAreaPixelRect(Window);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return Contains(area, OuterPixelRect(Window)); }))
        << Describe(OuterPixelRect(Window)) << " in " << Describe(area);
    const TVOK_Rect outer = OuterPixelRect(Window);
    const TVOK_Size panel = PanelPixelSize(*Window.OGLPanel());
    const int chromeWidth = outer.Width - panel.Width;
    const int chromeHeight = outer.Height - panel.Height;
    EXPECT_LT(panel.Width, kFullHDWidth);
    EXPECT_TRUE(panel.Width == area.Width - chromeWidth || panel.Height == area.Height - chromeHeight)
        << panel.Width << "x" << panel.Height << " in " << Describe(area);
    EXPECT_TRUE(KeepsTheAspectRatio(panel.Width, panel.Height, kFullHDWidth, kFullHDHeight));
    EXPECT_EQ(Window.ClientHeight(), panel.Height + kInfo);
    EXPECT_EQ(ClientPixelSize(Window).Height, panel.Height + kInfo);
    for (const TVOK_Control* control : {static_cast<const TVOK_Control*>(Window.FPSLabel()),
                                        static_cast<const TVOK_Control*>(Window.TimeLabel()),
                                        static_cast<const TVOK_Control*>(Window.Progress())}) {
      EXPECT_TRUE(Contains(area, ScreenPixelRect(*control))) << Describe(ScreenPixelRect(*control));
    }
  }
};

TEST_F(SmallScreenTest, AVideoLargerThanTheScreenIsScaledDownToItsAspectInsideTheWorkArea) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", FullHDSpec()));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window);
  EXPECT_EQ(window.QuadVertices()[2].X, static_cast<float>(PanelPixelSize(*window.OGLPanel()).Width));
}

// The sample is fitted before the window is first shown, and the centred window is kept
// inside the work area with its caption and menu on the screen.
TEST_F(SmallScreenTest, StartUpWithASampleLargerThanTheScreenComesUpInsideTheWorkArea) {
  WriteSample(FullHDSpec());
  TFrmMain& window = ShowWindowAsIs();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window);
}

// A control's place in the info strip, from the two places in the client area.
TVOK_Rect PlaceInStrip(TFrmMain& Window, const TVOK_Control& Control) {
  const TVOK_Rect strip = ClientPixelRect(*Window.InfoPanel());
  const TVOK_Rect place = ClientPixelRect(Control);
  return {place.Left - strip.Left, place.Top - strip.Top, place.Width, place.Height};
}

TEST_F(MainWindowTest, InfoStripKeepsItsControlsAnchoredWhenTheWindowResizes) {
  WriteSample(SlowSpec(320, 240, 2));
  TFrmMain& window = ShowWindow();
  const TVOK_Rect fpsBefore = PlaceInStrip(window, *window.FPSLabel());
  const TVOK_Rect timeBefore = PlaceInStrip(window, *window.TimeLabel());
  window.SetClientWidth(451);
  EXPECT_EQ(PlaceInStrip(window, *window.Progress()), (TVOK_Rect{8, 8, 451 - 18, 17}));
  const TVOK_Rect time = PlaceInStrip(window, *window.TimeLabel());
  const TVOK_Rect fps = PlaceInStrip(window, *window.FPSLabel());
  EXPECT_EQ(time, timeBefore);
  EXPECT_EQ(fps, (TVOK_Rect{fpsBefore.Left + 451 - 320, fpsBefore.Top, fpsBefore.Width, fpsBefore.Height}));
  EXPECT_EQ(fps.Left + fps.Width, 451 - 8);
  EXPECT_EQ(time.Left, 8);
  EXPECT_EQ(time.Top, 26);
  EXPECT_EQ(window.FPSLabel()->BoundsRect(), fps);
}

TEST_F(MainWindowTest, HintHasFiveLinesAndShowsOverThePictureAndEveryPartOfTheStrip) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  ogvmaker::OgvParams spec = SlowSpec(160, 128, 30);
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  window.OpenVideo(WriteVideo((std::filesystem::path("some folder") / "clip.ogv").string(), spec));

  EXPECT_EQ(window.Hint(), "Filename: clip.ogv\rSize: 160x128\rFrame Count: 29\rFPS: 29\rDuration: 00:00:967");
  const std::vector<std::string> lines = {"Filename: clip.ogv", "Size: 160x128", "Frame Count: 29", "FPS: 29",
                                          "Duration: 00:00:967"};
  for (const TVOK_Control* control : std::initializer_list<const TVOK_Control*>{
           window.OGLPanel(), window.InfoPanel(), window.TimeLabel(), window.FPSLabel(), window.Progress()}) {
    EXPECT_EQ(ShownHintLines(*control), lines);
  }
  // Over the picture, which is a native window of its own: the pointer rests on it.
  EXPECT_EQ(TooltipWherePointerRests(*window.OGLPanel()), lines);
}

// The progress bar on the screen at a quarter and at three quarters of its width, on its
// middle row.
struct BarColours {
  std::uint32_t Quarter = 0;
  std::uint32_t ThreeQuarters = 0;
};

BarColours ShownBar(TFrmMain& Window) {
  const Picture bar = ControlPixels(*Window.Progress());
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
  EXPECT_EQ(ShownProgressRange(*window.Progress()), (TVOK_ProgressRange{0, 9}));
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 0);

  Tick();
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:09:000");
  // On the screen: an empty bar, one colour all along.
  ASSERT_GE(ControlPixels(*window.Progress()).Width, 8);
  const BarColours empty = WaitForBar(window, false, {});
  EXPECT_EQ(empty.Quarter, empty.ThreeQuarters);
  for (int frame = 1; frame <= 9; ++frame) {
    AdvanceTo(*window.CurrentVideo(), frame);
    Tick();
    EXPECT_EQ(window.LastFrame(), frame);
    EXPECT_EQ(ShownProgressPosition(*window.Progress()), frame);
    EXPECT_EQ(window.Progress()->Position(), frame);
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
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:09:000 / 00:09:000");
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), ShownProgressRange(*window.Progress()).Max);
  // Filled to its end in another colour.
  const BarColours full = WaitForBar(window, true, empty);
  EXPECT_EQ(full.Quarter, full.ThreeQuarters);
  EXPECT_NE(full.ThreeQuarters, empty.ThreeQuarters)
      << ColourText(full.ThreeQuarters) << " on a full bar, as on an empty one";

  // At its end the video starts over.
  AdvanceTo(*window.CurrentVideo(), 0);
  Tick();
  EXPECT_EQ(window.LastFrame(), 0);
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:09:000");
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 0);
}

struct ShortVideoCase {
  const char* Name;
  int Frames;
  bool HeadersOnly;
  std::int64_t FrameCount;
};

void PrintTo(const ShortVideoCase& Test, std::ostream* Out) { *Out << Test.Name; }

class ShortVideoProgressTest : public MainWindowTest, public ::testing::WithParamInterface<ShortVideoCase> {};

// A range of 0..0 would be the busy indicator, a moving striped bar: a video with one
// frame or none shows an empty, still bar instead.
TEST_P(ShortVideoProgressTest, ShowsAnEmptyStillBar) {
  const ShortVideoCase& param = GetParam();
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  ogvmaker::OgvParams spec = SlowSpec(160, 128, param.Frames);
  spec.HeadersOnly = param.HeadersOnly;
  window.OpenVideo(WriteVideo("short.ogv", spec));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_EQ(window.CurrentVideo()->FrameCount(), param.FrameCount);
  EXPECT_NE(window.Hint().find("\rFrame Count: " + std::to_string(param.FrameCount) + "\r"), std::string::npos);
  Tick(2);
  EXPECT_TRUE(Reports.empty());
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(ShownProgressRange(*window.Progress()), (TVOK_ProgressRange{0, 1}));
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 0);

  // It looks like any bar at its start.
  const Picture shown = ControlPixels(*window.Progress());
  window.Progress()->SetRange(0, 100);
  window.Progress()->SetPosition(0);
  const Picture empty = ControlPixels(*window.Progress());
  EXPECT_TRUE(shown.Width == empty.Width && shown.Height == empty.Height && shown.Pixels == empty.Pixels)
      << "the bar is not drawn as an empty one";
}

INSTANTIATE_TEST_SUITE_P(Videos, ShortVideoProgressTest,
                         ::testing::Values(ShortVideoCase{"OneFrame", 1, false, 0},
                                           ShortVideoCase{"HeadersOnly", 1, true, -1}),
                         [](const ::testing::TestParamInfo<ShortVideoCase>& Info) { return Info.param.Name; });

struct BrokenCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
};

std::vector<BrokenCase> BrokenFiles() {
  std::vector<std::uint8_t> noise(20000);
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : noise) {
    state = state * 1103515245U + 12345U;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  ogvmaker::OgvParams cut = SlowSpec(64, 64, 3);
  cut.CutAfter = 120;
  return {{"noise", noise}, {"empty", {}}, {"headers cut", ogvmaker::MakeOgv(cut)}};
}

void PrintTo(const BrokenCase& Test, std::ostream* Out) { *Out << Test.Name; }

class FailedOpeningTest : public MainWindowTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(FailedOpeningTest, EmptiesTheHintAndKeepsLabelsProgressWindowAndTexCoords) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("vistrel.ogv", SlowSpec(128, 96, 6)));
  AdvanceTo(*window.CurrentVideo(), 3);
  Tick();
  ASSERT_EQ(window.LastFrame(), 3);
  const std::string label = ShownText(*window.TimeLabel());
  const TVOK_Rect bounds = window.BoundsRect();
  const TVOK_QuadTexCoords texCoords = window.QuadTexCoords();

  window.OpenVideo(WriteBytes(std::string(GetParam().Name) + ".ogv", GetParam().Bytes));
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.Hint().empty());
  // No tooltip is left over any part of the window.
  for (const TVOK_Control* control : std::initializer_list<const TVOK_Control*>{
           window.OGLPanel(), window.InfoPanel(), window.TimeLabel(), window.FPSLabel(), window.Progress()}) {
    EXPECT_TRUE(ShownHintLines(*control).empty());
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
  EXPECT_EQ(ShownText(*window.TimeLabel()), label);
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 3);
  EXPECT_EQ(ShownProgressRange(*window.Progress()).Max, 5);
  EXPECT_EQ(window.BoundsRect(), bounds);
  EXPECT_FALSE(window.FirstUpload());
  EXPECT_EQ(window.LastFrame(), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(window.QuadTexCoords()[i].S, texCoords[i].S);
    EXPECT_EQ(window.QuadTexCoords()[i].T, texCoords[i].T);
  }
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_TRUE(Reports.empty());

  Tick();
  EXPECT_TRUE(PanelShowsBlack(window));
}

INSTANTIATE_TEST_SUITE_P(Files, FailedOpeningTest, ::testing::ValuesIn(BrokenFiles()),
                         [](const ::testing::TestParamInfo<BrokenCase>& Info) {
                           std::string name = Info.param.Name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace VOK_Tests
