// SPDX-License-Identifier: BSD-3-Clause
// Start-up with and without the sample, the render loop's first ticks, Exit, and the
// window before its OpenGL is set up.

#include <QCoreApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <type_traits>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WindowManager.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace {

using apptest::LabelText;
using apptest::MainWindowOf;
using apptest::MainWindowTest;
using apptest::SlowSpec;
using apptest::StillSpec;
using apptest::WidgetSize;
using apptest::WindowPlacementTest;

bool IsTurnedFill(const TVOK_QuadTexCoords& coords) {
  const TVOK_QuadTexCoords turned{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}};
  for (int i = 0; i < 4; ++i) {
    if (coords[i].S != turned[i].S || coords[i].T != turned[i].T) {
      return false;
    }
  }
  return true;
}

bool IsAllBlack(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
        return false;
      }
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
  EXPECT_EQ(MainWindowOf(window).windowTitle().toStdString(), " Vistrel");
  EXPECT_EQ(Application->HintHidePause(), 10000);
  EXPECT_TRUE(CountFramesOnOpen);
  EXPECT_TRUE(window.GLReady());
  EXPECT_NE(window.RenderContext(), nullptr);
  EXPECT_NE(window.VideoTexture(), 0U);

  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->FileName(), (Folder / "videos" / "Vistrel.ogv").string());
  EXPECT_TRUE(IsTurnedFill(window.QuadTexCoords()));
  EXPECT_EQ(window.ClientWidth(), 128);
  EXPECT_EQ(window.ClientHeight(), 128 + TFrmMain::kInfoPanelHeight);
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(128, 128));
  EXPECT_EQ(window.QuadVertices()[2].X, 128.0F);
  EXPECT_EQ(window.QuadVertices()[2].Y, 128.0F);
  EXPECT_EQ(window.Progress()->Max(), 9);

  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_TRUE(QtTimer(*window.RenderTimer())->isActive());
  EXPECT_EQ(window.RenderTimer()->Interval(), 1U);
  EXPECT_EQ(QtTimer(*window.RenderTimer())->interval(), 10) << "1 ms is armed as the system's minimum";
  EXPECT_EQ(QtTimer(*window.RenderTimer())->timerType(), Qt::PreciseTimer);
  const QFileDialog& dialog = *QtFileDialog(*window.OpenDialog());
  EXPECT_EQ(dialog.directory().absolutePath().toStdString(), (Folder / "videos").string());
  EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Theora (*.ogv)")});
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(LabelText(*window.TimeLabel()), "00:00 / 00:00");
  EXPECT_EQ(LabelText(*window.FPSLabel()), "60 fps");

  ShowWindowAsIs();
  Tick(2);
  EXPECT_EQ(window.LastFrame(), 0);
  // Nine frames of 1000 seconds: minutes go on past 59.
  EXPECT_EQ(LabelText(*window.TimeLabel()), "00:00:000 / 150:00:000");
  const std::string fps = LabelText(*window.FPSLabel());
  EXPECT_TRUE(fps.size() > 4 && fps.ends_with(" FPS")) << fps;

  std::string difference;
  const QImage expected = apptest::ExpectedPanel(*window.CurrentVideo(), true);
  EXPECT_EQ(apptest::CountDifferences(apptest::GrabPanelShowing(window, expected), expected, difference), 0)
      << difference;
}

// Centred by its outer size once the window manager has framed it.
TEST_F(WindowPlacementTest, FirstShowingCentresTheFramedWindowOnTheDesktop) {
  WriteSample(SlowSpec(320, 240, 3));
  TFrmMain& window = ShowWindowAsIs();
  const QMainWindow& qtWindow = MainWindowOf(window);
  if (guitest::UnderWindowManager()) {
    EXPECT_NE(qtWindow.frameGeometry().size(), qtWindow.size()) << "the window manager gave no frame";
  }
  const QRect desktop = qtWindow.screen()->geometry();
  const auto centred = [&] {
    const QRect outer = qtWindow.frameGeometry();
    return outer.topLeft() == QPoint(desktop.x() + (desktop.width() - outer.width()) / 2,
                                     desktop.y() + (desktop.height() - outer.height()) / 2);
  };
  EXPECT_TRUE(QTest::qWaitFor(centred))
      << "outer " << qtWindow.frameGeometry().x() << "," << qtWindow.frameGeometry().y() << " "
      << qtWindow.frameGeometry().width() << "x" << qtWindow.frameGeometry().height();
  // The class library reports the same outer frame.
  const TVOK_Rect bounds = window.BoundsRect();
  EXPECT_EQ(QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height), qtWindow.frameGeometry());
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(320, 240));
}

TEST_F(MainWindowTest, MissingSampleIsReportedAndLeavesTheLoopStoppedUntilAFileOpens) {
  TFrmMain& window = CreateMainWindow();

  ASSERT_EQ(Reports.size(), 1U);
  EXPECT_EQ(Reports[0].Caption, "Vistrel");
  EXPECT_EQ(Reports[0].Text, "Cannot open file " + (Folder / "videos" / "Vistrel.ogv").string() + ".");
  EXPECT_TRUE(window.GLReady());
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_FALSE(window.RenderTimer()->Enabled());
  EXPECT_EQ(window.ClientWidth(), TFrmMain::kDesignClientWidth);
  EXPECT_EQ(window.ClientHeight(), TFrmMain::kDesignClientHeight);

  ShowWindow();
  EXPECT_EQ(LabelText(*window.FPSLabel()), "60 fps");
  EXPECT_TRUE(IsAllBlack(apptest::GrabPanel(window)));

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 4)));
  EXPECT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(Reports.size(), 1U);
}

TEST_F(MainWindowTest, TickWithoutAVideoPresentsBlackAndStillAdvancesOpenVideos) {
  WriteSample(SlowSpec(128, 128, 10));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteBytes("broken.ogv", std::vector<std::uint8_t>(5000, 0x55)));
  ASSERT_EQ(window.CurrentVideo(), nullptr);

  // A second holder keeps a video open in the manager although the window shows none.
  TVOK_TheoraVideo* other = VideoManager->Load(WriteVideo("other.ogv", SlowSpec(64, 64, 5)));
  ASSERT_TRUE(other->Loaded());
  const double before = other->PlayTime();
  Tick();
  EXPECT_TRUE(IsAllBlack(apptest::GrabPanel(window)));
  EXPECT_GT(TimerSystem->DeltaTime(), 0.0L);
  EXPECT_DOUBLE_EQ(other->PlayTime(), before + static_cast<double>(TimerSystem->DeltaTime()));
  other->Release();
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndEndsTheMessageLoop) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  bool quitByGuard = false;
  QTimer::singleShot(0, &MainWindowOf(window), [&window] { window.Exit1()->Click(); });
  // Only if Exit failed to end the loop.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&quitByGuard] {
    quitByGuard = true;
    QCoreApplication::quit();
  });
  guard.start(30000);
  Application->Run();
  EXPECT_FALSE(quitByGuard);
  EXPECT_FALSE(window.Visible());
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
void Count(TEntry& entry) {
  entry = &TCountingEntry<TEntry>::Call;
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
