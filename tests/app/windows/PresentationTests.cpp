// SPDX-License-Identifier: BSD-3-Clause
// What the Win32 panel shows on the screen: the converted frame pixel for pixel, in both
// orientations, and stretched with the panel.

#include <windows.h>

#include "tests/app/windows/WindowsAppTestSupport.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using wintest::MainWindowTest;
using wintest::Picture;
using wintest::SlowSpec;
using wintest::StillSpec;

// The panel's picture is read from the screen, where it can be.
class PanelScreenTest : public MainWindowTest {
protected:
  void SetUp() override {
    if (const std::string why = wintest::GLChildScreenUnreadable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
    MainWindowTest::SetUp();
  }
};

struct PictureCase {
  const char* FileOnDisk;
  // The name the window is asked to open: its extension is set to ".ogv" on the way.
  const char* FileOpened;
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
  const SIZE panel = wintest::ClientSize(PanelHandle());
  ASSERT_EQ(panel.cx, param.Width);
  ASSERT_EQ(panel.cy, param.Height);

  Tick(2);
  ASSERT_EQ(window.LastFrame(), 0);
  const Picture first = wintest::ExpectedPanel(*window.CurrentVideo(), param.Turned);
  EXPECT_TRUE(wintest::PanelShows(window, first));

  // A later frame replaces the texels in place.
  AdvanceTo(*window.CurrentVideo(), 2);
  Tick(2);
  ASSERT_EQ(window.LastFrame(), 2);
  const Picture later = wintest::ExpectedPanel(*window.CurrentVideo(), param.Turned);
  EXPECT_NE(later.Pixels, first.Pixels);
  EXPECT_TRUE(wintest::PanelShows(window, later));
}

INSTANTIATE_TEST_SUITE_P(Orientations, PanelPictureTest,
                         ::testing::Values(PictureCase{"clip.ogv", "clip.ogv", 176, 144, false},
                                           PictureCase{"wide.ogv", "wide", 320, 96, false},
                                           PictureCase{"any\\folder\\VISTREL.OGV", "any\\folder\\VISTREL.OGV", 128,
                                                       128, true},
                                           PictureCase{"vistrel.ogv", "vistrel.ogv", 160, 160, true},
                                           PictureCase{"vistrel2.ogv", "vistrel2.ogv", 160, 160, false}));

TEST_F(PanelScreenTest, PictureStretchesWithAResizedPanel) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(128, 96, 3)));
  window.SetClientWidth(256);
  window.SetClientHeight(192 + TFrmMain::kInfoPanelHeight);
  const SIZE panel = wintest::ClientSize(PanelHandle());
  ASSERT_EQ(panel.cx, 256);
  ASSERT_EQ(panel.cy, 192);
  EXPECT_EQ(window.QuadVertices()[1].X, 256.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 192.0F);

  Tick(2);
  // Twice the size in both directions: every texel covers two by two pixels.
  const Picture texels = wintest::ExpectedPanel(*window.CurrentVideo(), false);
  Picture doubled{256, 192, std::vector<std::uint32_t>(256 * 192)};
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 256; ++x) {
      doubled.Pixels[static_cast<std::size_t>(y) * 256 + x] = texels.At(x / 2, y / 2);
    }
  }
  EXPECT_TRUE(wintest::PanelShows(window, doubled));
}

}  // namespace
