// SPDX-License-Identifier: BSD-3-Clause
// What only the Qt main window's openings have: the fit where the compositor places the
// window, the maximised window's fit, a file name with markup in the tooltip, a file that
// cannot be opened, opening the same file again, and the turned names.

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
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
#include "tests/app/qt/Screen-qt.h"
#include "tests/support/qt/WindowManager-qt.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

constexpr int kInfo = TFrmMain::kInfoPanelHeight;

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

void ExpectStretchedOverThePanel(TFrmMain& Window) {
  const Picture panel = GrabPanel(Window);
  ASSERT_EQ(QSize(panel.Width, panel.Height), WidgetSize(*Window.OGLPanel()));
  EXPECT_EQ(StretchedDifferences(panel, ExpectedPanel(*Window.CurrentVideo(), false)), 0);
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
    ASSERT_TRUE(ProcessMessagesUntil([&] { return qtWindow.frameGeometry() == desktop; }));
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
  EXPECT_TRUE(ProcessMessagesUntil([&] { return qtWindow.geometry().topLeft() == fitted; }))
      << qtWindow.geometry().x() << "," << qtWindow.geometry().y() << " instead of " << fitted.x() << ","
      << fitted.y();
  EXPECT_TRUE(ProcessMessagesUntil([&] { return WidgetSize(*window.OGLPanel()) == QSize(160, 128); }));
  EXPECT_EQ(window.ClientWidth(), 160);
  EXPECT_EQ(window.ClientHeight(), 128 + kInfo);
  EXPECT_EQ(window.QuadVertices()[2].X, 160.0F);
}

// On the small screen: the picture of a video larger than the screen shows stretched over
// the panel scaled down to fit (OpeningTests.cpp checks the fit on both platforms).
class SmallScreenQtTest : public MainWindowTest {};

TEST_F(SmallScreenQtTest, AVideoLargerThanTheScreenShowsWholeOverTheScaledDownPanel) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", FullHDSpec()));
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_LT(WidgetSize(*window.OGLPanel()).width(), kFullHDWidth);
  Tick();
  ExpectStretchedOverThePanel(window);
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

// Qt's tooltip comes up for the help event a resting pointer raises over each widget,
// the form's hint over every part of the window (OpeningTests.cpp reads the lines).
TEST_F(MainWindowTest, HintComesUpInQtsTooltipOverEveryWidgetOfTheWindow) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  window.OpenVideo(WriteVideo("clip.ogv", SlowSpec(160, 128, 30)));
  std::string lines = window.Hint();
  std::replace(lines.begin(), lines.end(), '\r', '\n');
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
