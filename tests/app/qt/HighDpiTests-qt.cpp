// SPDX-License-Identifier: BSD-3-Clause
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include <GL/gl.h>

#include "tests/app/qt/Screen-qt.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

TEST_F(MainWindowTest, AtTwiceTheDensityTheViewportAndQuadUseDevicePixels) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  ASSERT_EQ(MainWindowOf(window).devicePixelRatio(), 2);
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(128, 96, 3)));

  // The window fits the frame size in the window's own units, which Qt scales.
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(128, 96));
  EXPECT_EQ(window.OGLPanel()->PixelWidth(), 256);
  EXPECT_EQ(window.OGLPanel()->PixelHeight(), 192);
  EXPECT_EQ(window.QuadVertices()[2].X, 256.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 192.0F);
  Tick(2);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 256);
  EXPECT_EQ(viewport[3], 192);

  // Every texel covers two by two device pixels of the panel.
  EXPECT_TRUE(PanelShows(window, Enlarged(ExpectedPanel(*window.CurrentVideo(), false), 2)));
}

// On the small screen (1600 x 1200) at twice the density, 800 x 600 in the window's units:
// the design window is larger than the screen. Without a sample to fit it to, its
// centring keeps its caption and menu on the screen, where it can still be dragged.
class SmallScreenAtTwiceTheDensityTest : public MainWindowTest {};

TEST_F(SmallScreenAtTwiceTheDensityTest, StartUpWithoutASampleKeepsTheCaptionOnTheScreen) {
  TFrmMain& window = ShowWindowAsIs();
  EXPECT_EQ(Reports.size(), 1U);
  const QMainWindow& qtWindow = MainWindowOf(window);
  const QRect area = qtWindow.screen()->availableGeometry();
  ASSERT_GT(qtWindow.frameGeometry().height(), area.height());
  EXPECT_TRUE(QTest::qWaitFor([&] { return qtWindow.frameGeometry().topLeft() == area.topLeft(); }))
      << qtWindow.frameGeometry().x() << "," << qtWindow.frameGeometry().y();
}

}  // namespace
}  // namespace VOK_Tests
