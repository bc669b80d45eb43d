// SPDX-License-Identifier: BSD-3-Clause
// What the panel shows: the converted frame pixel for pixel, in both orientations,
// stretched with the panel, and the OpenGL state a tick leaves behind.

#include <QOpenGLContext>

#include <GL/gl.h>

#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/AppTestSupport.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using apptest::MainWindowTest;
using apptest::SlowSpec;
using apptest::StillSpec;
using apptest::WidgetSize;

void ExpectPanelShows(const TFrmMain& window, const QImage& expected) {
  std::string difference;
  EXPECT_EQ(apptest::CountDifferences(apptest::GrabPanelShowing(window, expected), expected, difference), 0)
      << difference;
}

struct PictureCase {
  const char* FileOnDisk;
  // The name the window is asked to open: its extension is set to ".ogv" on the way.
  const char* FileOpened;
  int Width;
  int Height;
  bool Turned;
};

void PrintTo(const PictureCase& test, std::ostream* out) {
  *out << test.FileOpened << " " << test.Width << "x" << test.Height << (test.Turned ? " turned" : "");
}

class PanelPictureTest : public MainWindowTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PanelPictureTest, ShowsTheConvertedFrameExactlyForTheFirstAndALaterFrame) {
  const PictureCase& param = GetParam();
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  WriteVideo(param.FileOnDisk, StillSpec(param.Width, param.Height, 4));
  window.OpenVideo((Folder / param.FileOpened).string());
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_EQ(WidgetSize(*window.OGLPanel()), QSize(param.Width, param.Height));

  Tick(2);
  ASSERT_EQ(window.LastFrame(), 0);
  const QImage first = apptest::ExpectedPanel(*window.CurrentVideo(), param.Turned);
  ExpectPanelShows(window, first);

  // A later frame replaces the texels in place.
  AdvanceTo(*window.CurrentVideo(), 2);
  Tick(2);
  ASSERT_EQ(window.LastFrame(), 2);
  const QImage later = apptest::ExpectedPanel(*window.CurrentVideo(), param.Turned);
  EXPECT_NE(later, first);
  ExpectPanelShows(window, later);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PanelPictureTest,
                         ::testing::Values(PictureCase{"clip.ogv", "clip.ogv", 176, 144, false},
                                           PictureCase{"wide.ogv", "wide", 320, 96, false},
                                           PictureCase{"any/folder/VISTREL.OGV", "any/folder/VISTREL.OGV", 128,
                                                       128, true},
                                           PictureCase{"vistrel.ogv", "vistrel.ogv", 96, 96, true},
                                           PictureCase{"vistrel2.ogv", "vistrel2.ogv", 96, 96, false}));

TEST_F(MainWindowTest, PictureStretchesWithAResizedPanel) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(128, 96, 3)));
  window.SetClientWidth(256);
  window.SetClientHeight(192 + TFrmMain::kInfoPanelHeight);
  ASSERT_EQ(WidgetSize(*window.OGLPanel()), QSize(256, 192));
  EXPECT_EQ(window.QuadVertices()[1].X, 256.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 192.0F);

  Tick(2);
  // Twice the size in both directions: every texel covers two by two pixels.
  const QImage texels = apptest::ExpectedPanel(*window.CurrentVideo(), false);
  QImage doubled(256, 192, QImage::Format_RGB888);
  for (int y = 0; y < 192; ++y) {
    for (int x = 0; x < 256; ++x) {
      doubled.setPixel(x, y, texels.pixel(x / 2, y / 2));
    }
  }
  ExpectPanelShows(window, doubled);
}

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

GLint TextureLevel(GLenum name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
  return value;
}

GLint TextureParameter(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

TEST_F(MainWindowTest, TickLeavesTheFixedStateAndATextureAtTheVideosSize) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(176, 144, 3)));
  Tick();
  ASSERT_EQ(QOpenGLContext::currentContext(), QtContext(window.RenderContext()));

  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
  EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 1);
  EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(window.VideoTexture()));
  EXPECT_EQ(TextureLevel(GL_TEXTURE_WIDTH), 176);
  EXPECT_EQ(TextureLevel(GL_TEXTURE_HEIGHT), 144);
  EXPECT_EQ(TextureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(TextureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(TextureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The new video starts at frame 0, the number the window showed last; a one-frame file
// never changes it. Its frame must still be uploaded at the first tick, at its own size,
// and not leave the previous picture stretched over the panel.
TEST_F(MainWindowTest, FirstFrameOfAnOpeningIsUploadedEvenWhenItHasTheNumberShownLast) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("big.ogv", StillSpec(176, 144, 5)));
  Tick();
  ASSERT_EQ(window.LastFrame(), 0);

  window.OpenVideo(WriteVideo("single.ogv", StillSpec(128, 96, 1)));
  ASSERT_EQ(window.CurrentVideo()->FrameCount(), 0);
  EXPECT_TRUE(window.FirstUpload());
  EXPECT_EQ(window.LastFrame(), -1);
  Tick();
  EXPECT_EQ(window.LastFrame(), 0);
  EXPECT_FALSE(window.FirstUpload());
  EXPECT_EQ(apptest::LabelText(*window.TimeLabel()), "00:00:000 / 00:00:000");
  EXPECT_EQ(TextureLevel(GL_TEXTURE_WIDTH), 128);
  EXPECT_EQ(TextureLevel(GL_TEXTURE_HEIGHT), 96);
  ExpectPanelShows(window, apptest::ExpectedPanel(*window.CurrentVideo(), false));

  // Later frames of a longer video are sub-image updates of that storage.
  window.OpenVideo(WriteVideo("small.ogv", StillSpec(128, 96, 3)));
  Tick();
  AdvanceTo(*window.CurrentVideo(), 1);
  Tick(2);
  EXPECT_EQ(window.LastFrame(), 1);
  ExpectPanelShows(window, apptest::ExpectedPanel(*window.CurrentVideo(), false));
}

}  // namespace
