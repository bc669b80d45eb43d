// SPDX-License-Identifier: BSD-3-Clause
// What only the Qt main window has: its Qt open dialog and precise render timer, the
// OpenGL state a tick leaves behind and the texture's storage read back from OpenGL, and
// the window before its OpenGL is set up.

#include <QCoreApplication>
#include <QFileDialog>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <type_traits>

#include "platform/VOK_GLLoader.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/qt/Screen-qt.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

TEST_F(MainWindowTest, StartUpSetsTheQtOpenDialogAndAPreciseRenderTimerUp) {
  WriteSample(StillSpec(128, 128, 10));
  TFrmMain& window = CreateMainWindow();
  EXPECT_TRUE(QtTimer(*window.RenderTimer())->isActive());
  EXPECT_EQ(QtTimer(*window.RenderTimer())->interval(), 1) << "the render loop ticks at the millisecond asked for";
  EXPECT_EQ(QtTimer(*window.RenderTimer())->timerType(), Qt::PreciseTimer);
  const QFileDialog& dialog = *QtFileDialog(*window.OpenDialog());
  EXPECT_EQ(dialog.directory().absolutePath().toStdString(), (Folder / "videos").string());
  EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Theora (*.ogv)")});
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(128, 128));
}

GLint Integer(GLenum Name) {
  GLint value = 0;
  glGetIntegerv(Name, &value);
  return value;
}

GLint TextureLevel(GLenum Name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, Name, &value);
  return value;
}

GLint TextureParameter(GLenum Name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, Name, &value);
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
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:00:000");
  EXPECT_EQ(TextureLevel(GL_TEXTURE_WIDTH), 128);
  EXPECT_EQ(TextureLevel(GL_TEXTURE_HEIGHT), 96);
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), false)));

  // Later frames of a longer video are sub-image updates of that storage.
  window.OpenVideo(WriteVideo("small.ogv", StillSpec(128, 96, 3)));
  Tick();
  AdvanceTo(*window.CurrentVideo(), 1);
  Tick(2);
  EXPECT_EQ(window.LastFrame(), 1);
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), false)));
}

// ---------------------------------------------------------------------------------------
// Before the OpenGL set-up

int GLCalls = 0;

template <typename TEntry>
struct TCountingEntry;
template <typename TResult, typename... TArgs>
struct TCountingEntry<TResult (*)(TArgs...)> {
  static TResult Call(TArgs...) {
    ++GLCalls;
    if constexpr (!std::is_void_v<TResult>) {
      return TResult{};
    }
  }
};

template <typename TEntry>
void Count(TEntry& Entry) {
  Entry = &TCountingEntry<TEntry>::Call;
}

TVOK_GLEntryPoints CountingEntryPoints() {
  TVOK_GLEntryPoints gl;
  Count(gl.glEnable), Count(gl.glDisable), Count(gl.glShadeModel), Count(gl.glClearDepth);
  Count(gl.glDepthFunc), Count(gl.glBlendFunc), Count(gl.glColor4f), Count(gl.glClearColor);
  Count(gl.glClear), Count(gl.glLoadIdentity), Count(gl.glMatrixMode), Count(gl.glViewport);
  Count(gl.glOrtho), Count(gl.glPushAttrib), Count(gl.glPopAttrib), Count(gl.glPushMatrix);
  Count(gl.glPopMatrix), Count(gl.glPixelStorei), Count(gl.glGenTextures), Count(gl.glBindTexture);
  Count(gl.glTexParameteri), Count(gl.glTexImage2D), Count(gl.glTexSubImage2D);
  Count(gl.glEnableClientState), Count(gl.glDisableClientState), Count(gl.glVertexPointer);
  Count(gl.glTexCoordPointer), Count(gl.glDrawArrays), Count(gl.glGetIntegerv), Count(gl.gluPerspective);
  return gl;
}

class TComponentsOnlyForm : public TFrmMain {
public:
  TComponentsOnlyForm() : TFrmMain(TComponentsOnly{}) {}
};

TEST_F(MainWindowTest, ResizesAndTicksBeforeTheOpenGLSetUpCallNoOpenGL) {
  const TVOK_GLEntryPoints before = ReplaceGLEntryPoints(CountingEntryPoints());
  GLCalls = 0;
  {
    TComponentsOnlyForm window;
    window.Show();
    // Mapped first, so that the server's answer to the mapping cannot come after the
    // resizes and report the size from before them.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(window)));
    window.SetClientWidth(500);
    window.SetClientHeight(300);
    window.FormResize(&window);
    window.RenderTimerTimer(window.RenderTimer());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.GLReady());
    const QSize panel(500, 300 - TFrmMain::kInfoPanelHeight);
    EXPECT_TRUE(QTest::qWaitFor([&window, panel] { return WidgetSize(*window.OGLPanel()) == panel; }))
        << window.OGLPanel()->Width() << "x" << window.OGLPanel()->Height();
    for (const TVOK_QuadVertex& vertex : window.QuadVertices()) {
      EXPECT_EQ(vertex.X, 0.0F);
      EXPECT_EQ(vertex.Y, 0.0F);
    }
  }
  ReplaceGLEntryPoints(before);
  EXPECT_EQ(GLCalls, 0);
}

}  // namespace
}  // namespace VOK_Tests
