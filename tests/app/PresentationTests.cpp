// SPDX-License-Identifier: BSD-3-Clause
// What the panel shows on the screen: the converted frame pixel for pixel, in both
// orientations, and stretched with the panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/app/ScreenReadBack.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// The panel's picture is read from the screen, where it can be.
class PanelScreenTest : public MainWindowTest {
protected:
  void SetUp() override {
    if (const std::string why = PanelUnreadable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
    MainWindowTest::SetUp();
  }
};

struct PictureCase {
  std::string FileOnDisk;
  // The name the window is asked to open: its extension is set to ".ogv" on the way.
  std::string FileOpened;
  int Width;
  int Height;
  bool Turned;
};

void PrintTo(const PictureCase& Test, std::ostream* Out) {
  *Out << Test.FileOpened << " " << Test.Width << "x" << Test.Height << (Test.Turned ? " turned" : "");
}

class PanelPictureTest : public PanelScreenTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PanelPictureTest, ShowsTheConvertedFrameExactlyForTheFirstAndALaterFrame) {
  const PictureCase& param = GetParam();
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  WriteVideo(param.FileOnDisk, StillSpec(param.Width, param.Height, 4));
  window.OpenVideo((Folder / param.FileOpened).string());
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{param.Width, param.Height}));

  Tick(2);
  ASSERT_EQ(window.LastFrame(), 0);
  const Picture first = ExpectedPanel(*window.CurrentVideo(), param.Turned);
  EXPECT_TRUE(PanelShows(window, first));

  // A later frame replaces the texels in place.
  AdvanceTo(*window.CurrentVideo(), 2);
  Tick(2);
  ASSERT_EQ(window.LastFrame(), 2);
  const Picture later = ExpectedPanel(*window.CurrentVideo(), param.Turned);
  EXPECT_NE(later.Pixels, first.Pixels);
  EXPECT_TRUE(PanelShows(window, later));
}

// The turned file's name in a folder, with the platform's own separators.
const std::string kTurnedInAFolder = (std::filesystem::path("any") / "folder" / "VISTREL.OGV").string();

INSTANTIATE_TEST_SUITE_P(Orientations, PanelPictureTest,
                         ::testing::Values(PictureCase{"clip.ogv", "clip.ogv", 176, 144, false},
                                           PictureCase{"wide.ogv", "wide", 320, 96, false},
                                           PictureCase{kTurnedInAFolder, kTurnedInAFolder, 128, 128, true},
                                           PictureCase{"vistrel.ogv", "vistrel.ogv", kSmallestSquareVideo,
                                                       kSmallestSquareVideo, true},
                                           PictureCase{"vistrel2.ogv", "vistrel2.ogv", kSmallestSquareVideo,
                                                       kSmallestSquareVideo, false}));

// A file cut after its headers (a download that stopped) has no frame to show: the panel
// is black, as for a file that does not open, and the labels say that the video is at its
// start and lasts no time.
class NoFrameYetTest : public PanelScreenTest {
protected:
  static ogvmaker::OgvParams Whole() { return SlowSpec(160, 128, 3); }

  // Opens the file cut after its headers, after a sample that showed its frame 1.
  TFrmMain& OpenCutFile() {
    WriteSample(SlowSpec(64, 64, 3));
    TFrmMain& window = ShowWindow();
    ogvmaker::OgvParams cut = Whole();
    cut.HeadersOnly = true;
    window.OpenVideo(WriteVideo("growing.ogv", cut));
    return window;
  }
};

TEST_F(NoFrameYetTest, APanelOfBlackAndTheLabelsOfTheStart) {
  TFrmMain& window = OpenCutFile();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_EQ(window.CurrentVideo()->CurrentFrame(), -1);
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{160, 128}));
  EXPECT_NE(window.Hint().find("\rFrame Count: -1\rFPS: 1\rDuration: 00:00:000"), std::string::npos)
      << window.Hint();
  Tick(2);
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:00:000");
  EXPECT_EQ(ShownProgressPosition(*window.Progress()), 0);
  EXPECT_TRUE(PanelShowsBlack(window));
  EXPECT_TRUE(Reports.empty());
}

// The download goes on: once the file holds frames, they play.
TEST_F(NoFrameYetTest, ItsFramesPlayOnceTheFileGrowsThem) {
  if (!kOpenFilesCanBeRewritten) {
    GTEST_SKIP() << "a file the player reads cannot be written here";
  }
  TFrmMain& window = OpenCutFile();
  Tick(2);
  ASSERT_TRUE(PanelShowsBlack(window));
  WriteVideo("growing.ogv", Whole());
  Tick(2);
  ASSERT_EQ(window.LastFrame(), 0);
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), false)));
  AdvanceTo(*window.CurrentVideo(), 1);
  Tick();
  ASSERT_EQ(window.LastFrame(), 1);
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), false)));
  EXPECT_TRUE(Reports.empty());
}

TEST_F(PanelScreenTest, PictureStretchesWithAResizedPanel) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(128, 96, 3)));
  window.SetClientWidth(256);
  window.SetClientHeight(192 + TFrmMain::kInfoPanelHeight);
  ASSERT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{256, 192}));
  EXPECT_EQ(window.QuadVertices()[1].X, 256.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 192.0F);

  Tick(2);
  // Twice the size in both directions: every texel covers two by two pixels.
  EXPECT_TRUE(PanelShows(window, Enlarged(ExpectedPanel(*window.CurrentVideo(), false), 2)));
}

}  // namespace
}  // namespace VOK_Tests
