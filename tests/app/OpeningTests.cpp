// SPDX-License-Identifier: BSD-3-Clause
// Opening videos: the window fit, the hint and its tooltip, the labels and the progress
// bar, failed and refused openings, opening the same file again, the turned names.

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/VOK_ByteStream.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/qt/QtScreen.h"
#include "tests/app/qt/SupportNames.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

QRect QtRect(const TVOK_Rect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

constexpr int kInfo = TFrmMain::kInfoPanelHeight;

struct FitCase {
  int ClientWidth;  // before the opening
  int PanelHeight;  // before the opening
  int W;
  int H;
  int LeftMove;  // expected change of the left and top edges
  int TopMove;
};

void PrintTo(const FitCase& test, std::ostream* out) {
  *out << test.ClientWidth << "x" << test.PanelHeight << " to " << test.W << "x" << test.H;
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
  const QMainWindow& qtWindow = MainWindowOf(window);
  const auto outerAt = [&qtWindow](QPoint place) {
    return QTest::qWaitFor([&qtWindow, place] { return qtWindow.frameGeometry().topLeft() == place; });
  };
  ASSERT_TRUE(outerAt(QPoint(300, 200)));
  ASSERT_EQ(WidgetSize(*window.OGLPanel()), QSize(param.ClientWidth, param.PanelHeight));

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(param.W, param.H, 2)));
  EXPECT_EQ(window.Left(), 300 + param.LeftMove);
  EXPECT_EQ(window.Top(), 200 + param.TopMove);
  EXPECT_TRUE(outerAt(QPoint(300 + param.LeftMove, 200 + param.TopMove)))
      << qtWindow.frameGeometry().x() << "," << qtWindow.frameGeometry().y();
  EXPECT_EQ(window.ClientWidth(), param.W);
  EXPECT_EQ(window.ClientHeight(), param.H + kInfo);
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(param.W, param.H));
  EXPECT_EQ(QtWindow(window.PanelDC())->size(), QSize(param.W, param.H));
  EXPECT_EQ(QtWidget(*window.InfoPanel())->geometry(), QRect(0, param.H, param.W, kInfo));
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

// The fit where the window system may not honour placement (on Wayland no client places
// its windows): the panel takes the frame size on screen, nothing waits for a move, and the
// picture shows whole at that size.
TEST_F(MainWindowTest, OpeningFitsThePanelToTheFrameOnScreenWhereverThePlatformPutsTheWindow) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", StillSpec(208, 112, 2)));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.ClientWidth(), 208);
  EXPECT_EQ(window.ClientHeight(), 112 + kInfo);
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), QSize(208, 112));
  EXPECT_EQ(QtWindow(window.PanelDC())->size(), QSize(208, 112));
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    EXPECT_FALSE(PlacementWaitsForFrame(window)) << "waits for a move the compositor drops";
  }

  Tick(2);
  ASSERT_EQ(window.LastFrame(), 0);
  EXPECT_TRUE(PanelShows(window, ExpectedPanel(*window.CurrentVideo(), false)));
}

TEST_F(MainWindowTest, InfoStripKeepsItsControlsAnchoredWhenTheWindowResizes) {
  WriteSample(SlowSpec(320, 240, 2));
  TFrmMain& window = ShowWindow();
  const QWidget& fps = *QtWidget(*window.FPSLabel());
  const QWidget& time = *QtWidget(*window.TimeLabel());
  const QRect fpsBefore = fps.geometry();
  const QRect timeBefore = time.geometry();
  window.SetClientWidth(451);
  EXPECT_EQ(QtWidget(*window.Progress())->geometry(), QRect(8, 8, 451 - 18, 17));
  EXPECT_EQ(time.geometry(), timeBefore);
  EXPECT_EQ(fps.geometry(), fpsBefore.translated(451 - 320, 0));
  EXPECT_EQ(fps.geometry().right() + 1, 451 - 8);
  EXPECT_EQ(time.pos(), QPoint(8, 26));
  EXPECT_EQ(QtRect(window.FPSLabel()->BoundsRect()), fps.geometry());
}

// Each panel pixel shows the texel under its centre: the picture stretched or shrunk over
// the whole panel with nearest sampling. Pixels whose centre falls on a texel edge, where
// either neighbour is right, are passed over.
void ExpectStretchedOverThePanel(TFrmMain& window) {
  const Picture texels = ExpectedPanel(*window.CurrentVideo(), false);
  const Picture panel = GrabPanel(window);
  ASSERT_EQ(QSize(panel.Width, panel.Height), WidgetSize(*window.OGLPanel()));
  const auto texel = [](int pixel, int pixels, int texels, int& index) {
    const double position = (pixel + 0.5) * texels / pixels;
    index = static_cast<int>(position);
    return position - index > 0.01 && position - index < 0.99;
  };
  int differences = 0;
  for (int y = 0; y < panel.Height; ++y) {
    for (int x = 0; x < panel.Width; ++x) {
      int tx = 0;
      int ty = 0;
      if (!texel(x, panel.Width, texels.Width, tx) || !texel(y, panel.Height, texels.Height, ty)) {
        continue;
      }
      differences += panel.At(x, y) != texels.At(tx, ty) ? 1 : 0;
    }
  }
  EXPECT_EQ(differences, 0);
}

// The window stays maximised with the picture stretched over the maximised panel; the fit
// is made on the placement it had before, which it takes when it is restored.
TEST_F(WindowPlacementTest, OpeningInAMaximisedWindowKeepsItMaximisedAndFitsItsRestoredPlacement) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  QMainWindow& qtWindow = MainWindowOf(window);
  const QRect restored = qtWindow.geometry();
  const int clientWidth = window.ClientWidth();
  const int panelHeight = window.ClientHeight() - kInfo;
  window.SetWindowState(TVOK_WindowState::Maximized);
  const QRect desktop = qtWindow.screen()->availableGeometry();
  if (UnderWindowManager()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return qtWindow.frameGeometry() == desktop; }));
  }
  const QRect maximised = qtWindow.geometry();
  const QSize maximisedPanel = WidgetSize(*window.OGLPanel());

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 2)));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(qtWindow.isMaximized());
  EXPECT_EQ(window.WindowState(), TVOK_WindowState::Maximized);
  EXPECT_EQ(qtWindow.geometry(), maximised);
  EXPECT_EQ(WidgetSize(*window.OGLPanel()), maximisedPanel);
  EXPECT_EQ(QtWidget(*window.InfoPanel())->geometry(),
            QRect(0, maximisedPanel.height(), maximisedPanel.width(), kInfo));
  EXPECT_EQ(window.QuadVertices()[2].X, static_cast<float>(maximisedPanel.width()));
  EXPECT_EQ(window.QuadVertices()[2].Y, static_cast<float>(maximisedPanel.height()));
  Tick();
  ExpectStretchedOverThePanel(window);

  window.SetWindowState(TVOK_WindowState::Normal);
  const QPoint fitted = restored.topLeft() + QPoint(-(160 - clientWidth) / 2, -(128 - panelHeight) / 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return qtWindow.geometry().topLeft() == fitted; }))
      << qtWindow.geometry().x() << "," << qtWindow.geometry().y() << " instead of " << fitted.x() << ","
      << fitted.y();
  EXPECT_TRUE(QTest::qWaitFor([&] { return WidgetSize(*window.OGLPanel()) == QSize(160, 128); }));
  EXPECT_EQ(window.ClientWidth(), 160);
  EXPECT_EQ(window.ClientHeight(), 128 + kInfo);
  EXPECT_EQ(window.QuadVertices()[2].X, 160.0F);
}

// On the small screen (1600 x 1200 under openbox): windows the video would make larger
// than the work area.
class SmallScreenTest : public MainWindowTest {
protected:
  static constexpr QSize kFullHDFrame{kFullHDWidth, kFullHDHeight};

  // Waits until the framed window lies inside the work area of its screen.
  static bool InsideTheWorkArea(const QMainWindow& qtWindow) {
    return QTest::qWaitFor(
        [&qtWindow] { return qtWindow.screen()->availableGeometry().contains(qtWindow.frameGeometry()); });
  }

  // The framed window, its panel and the strip's controls are all on the screen, and the
  // panel spans the work area's width or height with the picture's aspect ratio.
  static void ExpectFittedInside(TFrmMain& window, QSize video) {
    const QMainWindow& qtWindow = MainWindowOf(window);
    const QRect area = qtWindow.screen()->availableGeometry();
    ASSERT_TRUE(InsideTheWorkArea(qtWindow)) << Describe(qtWindow.frameGeometry()) << " in " << Describe(area);
    const QSize chrome = qtWindow.frameGeometry().size() - WidgetSize(*window.OGLPanel());
    const QSize panel = WidgetSize(*window.OGLPanel());
    EXPECT_LT(panel.width(), video.width());
    EXPECT_TRUE(panel.width() == area.width() - chrome.width() ||
                panel.height() == area.height() - chrome.height())
        << Describe(panel) << " with " << Describe(chrome) << " in " << Describe(area);
    EXPECT_TRUE(KeepsTheAspectRatio(panel.width(), panel.height(), video.width(), video.height()));
    EXPECT_EQ(window.ClientHeight(), panel.height() + kInfo);
    EXPECT_EQ(QtWindow(window.PanelDC())->size(), panel);
    for (const TVOK_Control* control : {static_cast<const TVOK_Control*>(window.FPSLabel()),
                                        static_cast<const TVOK_Control*>(window.TimeLabel()),
                                        static_cast<const TVOK_Control*>(window.Progress())}) {
      const QWidget& widget = *QtWidget(*control);
      const QRect global(widget.mapToGlobal(QPoint(0, 0)), widget.size());
      EXPECT_TRUE(area.contains(global)) << Describe(global);
    }
  }

  static std::string Describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + Describe(rect.size());
  }
  static std::string Describe(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
  }
};

TEST_F(SmallScreenTest, AVideoLargerThanTheScreenIsScaledDownToItsAspectInsideTheWorkArea) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", FullHDSpec()));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window, kFullHDFrame);
  EXPECT_EQ(window.QuadVertices()[2].X, static_cast<float>(WidgetSize(*window.OGLPanel()).width()));
  Tick();
  ExpectStretchedOverThePanel(window);
}

// The sample is fitted before the window is first shown, and the centred window is kept
// inside the work area with its caption and menu on the screen.
TEST_F(SmallScreenTest, StartUpWithASampleLargerThanTheScreenComesUpInsideTheWorkArea) {
  WriteSample(FullHDSpec());
  TFrmMain& window = ShowWindowAsIs();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ExpectFittedInside(window, kFullHDFrame);
}

std::string ToolTipLines() {
  QTextDocument document;
  document.setHtml(QToolTip::text());
  return document.toPlainText().toStdString();
}

void WaitUntilNoToolTip() {
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(MainWindowTest, HintHasFiveLinesAndShowsOverThePictureAndEveryPartOfTheStrip) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  ogvmaker::OgvParams spec = SlowSpec(160, 128, 30);
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  window.OpenVideo(WriteVideo("some folder/clip.ogv", spec));

  EXPECT_EQ(window.Hint(), "Filename: clip.ogv\rSize: 160x128\rFrame Count: 29\rFPS: 29\rDuration: 00:00:967");
  const std::string lines = "Filename: clip.ogv\nSize: 160x128\nFrame Count: 29\nFPS: 29\nDuration: 00:00:967";

  // Over the picture, which is a native window of its own: the pointer rests on it.
  WaitUntilNoToolTip();
  QWindow& panel = *QtWindow(window.PanelDC());
  QCursor::setPos(panel.screen(), panel.mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(ToolTipLines(), lines);

  for (QWidget* widget :
       {QtWidget(*window.OGLPanel()), QtWidget(*window.InfoPanel()), QtWidget(*window.TimeLabel()),
        QtWidget(*window.FPSLabel()), QtWidget(*window.Progress())}) {
    WaitUntilNoToolTip();
    const QPoint centre = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &help);
    EXPECT_TRUE(QToolTip::isVisible()) << widget->metaObject()->className();
    EXPECT_EQ(ToolTipLines(), lines) << widget->metaObject()->className();
  }
  WaitUntilNoToolTip();
}

TEST_F(MainWindowTest, HintShowsAFileNameWithMarkupCharactersAsTheyStand) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("<i>x&amp;<i>.ogv", SlowSpec(64, 64, 2)));
  WaitUntilNoToolTip();
  QWidget* strip = QtWidget(*window.InfoPanel());
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), strip->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(strip, &help);
  EXPECT_TRUE(ToolTipLines().starts_with("Filename: <i>x&amp;<i>.ogv\n")) << ToolTipLines();
  WaitUntilNoToolTip();
}

TEST_F(MainWindowTest, LabelsFollowTheFramesToTheLastAndBackToTheFirst) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 10)));
  const QProgressBar& bar = *QtProgressBar(*window.Progress());
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 9);
  EXPECT_EQ(bar.value(), 0);

  Tick();
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:09:000");
  for (int frame = 1; frame <= 9; ++frame) {
    AdvanceTo(*window.CurrentVideo(), frame);
    Tick();
    EXPECT_EQ(window.LastFrame(), frame);
    EXPECT_EQ(bar.value(), frame);
    EXPECT_EQ(window.Progress()->Position(), frame);
  }
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:09:000 / 00:09:000");
  EXPECT_EQ(bar.value(), bar.maximum());

  // At its end the video starts over.
  AdvanceTo(*window.CurrentVideo(), 0);
  Tick();
  EXPECT_EQ(window.LastFrame(), 0);
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:09:000");
  EXPECT_EQ(bar.value(), 0);
}

// The pixels of the progress bar as the X server shows them.
QImage GrabProgress(TFrmMain& window) {
  QProgressBar& bar = *QtProgressBar(*window.Progress());
  bar.repaint();
  const QMainWindow& qtWindow = MainWindowOf(window);
  const QPoint origin = bar.mapTo(&qtWindow, QPoint(0, 0));
  return qtWindow.screen()
      ->grabWindow(qtWindow.winId(), origin.x(), origin.y(), bar.width(), bar.height())
      .toImage();
}

struct ShortVideoCase {
  const char* Name;
  int Frames;
  bool HeadersOnly;
  std::int64_t FrameCount;
};

void PrintTo(const ShortVideoCase& test, std::ostream* out) { *out << test.Name; }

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
  const QProgressBar& bar = *QtProgressBar(*window.Progress());
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 1);
  EXPECT_EQ(bar.value(), 0);

  // It looks like any bar at its start.
  const QImage shown = GrabProgress(window);
  window.Progress()->SetRange(0, 100);
  window.Progress()->SetPosition(0);
  EXPECT_TRUE(shown == GrabProgress(window)) << "the bar is not drawn as an empty one";
}

INSTANTIATE_TEST_SUITE_P(Videos, ShortVideoProgressTest,
                         ::testing::Values(ShortVideoCase{"OneFrame", 1, false, 0},
                                           ShortVideoCase{"HeadersOnly", 1, true, -1}),
                         [](const ::testing::TestParamInfo<ShortVideoCase>& info) { return info.param.Name; });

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

void PrintTo(const BrokenCase& test, std::ostream* out) { *out << test.Name; }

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
  EXPECT_TRUE(QtClientArea(window)->toolTip().isEmpty());
  EXPECT_TRUE(VideoManager->Videos().empty());
  EXPECT_EQ(ShownText(*window.TimeLabel()), label);
  EXPECT_EQ(QtProgressBar(*window.Progress())->value(), 3);
  EXPECT_EQ(QtProgressBar(*window.Progress())->maximum(), 5);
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
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                           std::string name = info.param.Name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(MainWindowTest, FileThatCannotBeOpenedRaisesAndLeavesTheTimerStopped) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string missing = (Folder / "missing.ogv").string();
  EXPECT_THROW(window.OpenVideo(missing), EFOpenError);
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(VideoManager->Videos().empty());
  EXPECT_FALSE(window.RenderTimer()->Enabled());

  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(64, 64, 2)));
  EXPECT_TRUE(window.RenderTimer()->Enabled());
}

TEST_F(MainWindowTest, OpeningTheShownFileAgainStartsItFromItsFirstFrame) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string path = WriteVideo("clip.ogv", SlowSpec(128, 96, 8));
  window.OpenVideo(path);
  AdvanceTo(*window.CurrentVideo(), 4);
  Tick();
  ASSERT_EQ(window.LastFrame(), 4);

  window.OpenVideo(path);
  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->RefCount(), 1);
  EXPECT_EQ(VideoManager->Videos().size(), 1U);
  EXPECT_EQ(window.CurrentVideo()->CurrentFrame(), 0);
  EXPECT_EQ(window.CurrentVideo()->FrameCount(), 7);
  EXPECT_TRUE(window.FirstUpload());
  Tick();
  EXPECT_EQ(window.LastFrame(), 0);
  EXPECT_EQ(ShownText(*window.TimeLabel()), "00:00:000 / 00:07:000");
  EXPECT_EQ(window.Progress()->Position(), 0);
}

TEST(TurnedVideoFile, IsTheNameVistrelOgvWithOnlyAToZLowered) {
  const struct {
    const char* File;
    bool Turned;
  } cases[] = {
      {"Vistrel.ogv", true},
      {"VISTREL.OGV", true},
      {"/any/folder/vIsTrEl.OgV", true},
      {"/videos/vistrel.ogv", true},
      {"vistrel2.ogv", false},
      {"vistrel.ogv.bak", false},
      {"/vistrel.ogv/clip.ogv", false},
      {"vistrel.ogv ", false},
      {"VISTREL.OGV\xC3\x9F", false},
      {"", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsTurnedVideoFile(test.File), test.Turned) << test.File;
  }
}

}  // namespace
}  // namespace VOK_Tests
