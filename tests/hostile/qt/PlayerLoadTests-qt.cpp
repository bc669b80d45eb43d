// SPDX-License-Identifier: BSD-3-Clause
// The player under load: many openings in a row through File > Open, alternating good
// files, files without a Theora stream and missing files, on the real main window.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/hostile/HostileFiles.h"
#include "tests/support/TempFolder.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

constexpr int kOpenings = 200;
constexpr int kWaitMilliseconds = 20000;

struct Report {
  std::string Caption;
  std::string Text;
};

struct GoodFile {
  std::string Path;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

class PlayerLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(FFolder / "videos");
    VOK_Utils_InitializationFrom((FFolder / "vistrel").string());
    Application->SetErrorReporter([this](const std::string& Caption, const std::string& Text) {
      // Kept for the test to read instead of shown in a box that would wait for a click.
      FReports.push_back({Caption, Text});
    });
  }

  void TearDown() override {
    FrmMain = nullptr;
    FWindow.reset();
    VideoManager.reset();
    Application->SetErrorReporter({});
  }

  std::string Write(const std::string& Name, const Bytes& File) const { return FFolder.Write(Name, File); }

  GoodFile WriteGood(const std::string& Name, std::uint32_t Width, std::uint32_t Height) const {
    ogvmaker::OgvParams spec = BaseSpec();
    spec.FrameWidth = Width;
    spec.FrameHeight = Height;
    spec.Frames = 8;
    return {Write(Name, ogvmaker::MakeOgv(spec)), static_cast<std::int32_t>(Width),
            static_cast<std::int32_t>(Height)};
  }

  TFrmMain& ShowWindow() {
    FWindow = std::make_unique<TFrmMain>();
    FrmMain = FWindow.get();
    FWindow->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*FWindow)));
    return *FWindow;
  }

  // File > Open with Path typed into the dialog and confirmed, as a user would.
  void OpenThroughDialog(const std::string& Path) {
    QFileDialog* dialog = QtFileDialog(*FWindow->OpenDialog());
    QTimer::singleShot(0, dialog, [dialog, Path] {
      dialog->selectFile(QString::fromStdString(Path));
      // The dialog's own OK: accept() checks the typed name as the button does.
      QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    FWindow->Open1()->Click();
  }

  // Lets the render loop run until the video shown has been uploaded at least once and its
  // clock has moved past its first frame: the timer is alive, not merely marked active.
  bool RenderLoopPlays() const {
    const TVOK_TheoraVideo* video = FWindow->CurrentVideo();
    return QTest::qWaitFor([&] { return !FWindow->FirstUpload() && video->CurrentFrame() > 0; },
                           kWaitMilliseconds);
  }

  // Whether every pixel of the panel, as the X server holds it, is black.
  bool PanelIsBlack() const {
    QWindow* panel = QtWindow(FWindow->PanelDC());
    const QImage pixels =
        panel->screen()->grabWindow(panel->winId()).toImage().convertToFormat(QImage::Format_RGB888);
    if (pixels.isNull()) {
      return false;
    }
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        if ((pixels.pixel(x, y) & 0xFFFFFF) != 0) {
          return false;
        }
      }
    }
    return true;
  }

  const TempFolder FFolder{"vistrel-load"};
  std::unique_ptr<TFrmMain> FWindow;
  std::vector<Report> FReports;
};

// A frame wider or taller than the texture size OpenGL reports can never be shown: the
// player refuses it before decoding anything, as it refuses a file it cannot read. The
// last one claims a 672 x 1,048,560 frame, whose buffers alone would take gigabytes.
TEST_F(PlayerLoadTest, AFrameLargerThanTheTextureLimitIsRefusedAsAnUnreadableFile) {
  // A sample whose frames last 1000 s: no tick moves it on while the dialog runs, so the
  // labels read before an opening are those it must keep.
  ogvmaker::OgvParams still = BaseSpec();
  still.FpsNumerator = 1;
  still.FpsDenominator = 1000;
  Write("videos/Vistrel.ogv", ogvmaker::MakeOgv(still));
  TFrmMain& window = ShowWindow();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.FirstUpload(); }, kWaitMilliseconds));
  GLint reported = 0;
  GL().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
  ASSERT_GT(reported, 64);
  EXPECT_EQ(VideoManager->MaxFrameSize(), static_cast<std::uint32_t>(reported));

  const auto overLimitMacroblocks = static_cast<std::uint32_t>(reported / 16 + 1);
  const std::vector<std::string> refused = {
      Write("wide.ogv", WithFrameMacroblocks(BaseFile(), overLimitMacroblocks, 3)),
      Write("tall.ogv", WithFrameMacroblocks(BaseFile(), 4, overLimitMacroblocks)),
      Write("huge.ogv", WithFrameMacroblocks(BaseFile(), 42, 65535)),
  };
  const QString time = QtLabel(*window.TimeLabel())->text();
  const int position = QtProgressBar(*window.Progress())->value();
  const int maximum = QtProgressBar(*window.Progress())->maximum();
  const QSize size = QtWidget(window)->size();
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    OpenThroughDialog(path);
    EXPECT_EQ(window.CurrentVideo(), nullptr);
    EXPECT_TRUE(VideoManager->Videos().empty());
    EXPECT_EQ(window.Hint(), "");
    EXPECT_EQ(QtLabel(*window.TimeLabel())->text(), time);
    EXPECT_EQ(QtProgressBar(*window.Progress())->value(), position);
    EXPECT_EQ(QtProgressBar(*window.Progress())->maximum(), maximum);
    EXPECT_EQ(QtWidget(window)->size(), size);
    EXPECT_TRUE(window.RenderTimer()->Enabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return PanelIsBlack(); }, kWaitMilliseconds));
  }
  EXPECT_TRUE(FReports.empty());
}

TEST_F(PlayerLoadTest, TwoHundredOpeningsOfGoodForeignAndMissingFilesEndWithTheLastGoodOnePlaying) {
  const GoodFile sample = WriteGood("videos/Vistrel.ogv", 64, 48);
  const std::vector<GoodFile> good = {WriteGood("wide.ogv", 160, 48), WriteGood("tall.ogv", 48, 128),
                                      WriteGood("square.ogv", 96, 96)};
  const std::vector<std::string> foreign = {Write("audio-only.ogv", ForeignStreamOnly()),
                                            Write("noise.ogv", RandomBytes(40000, 5))};
  TFrmMain& window = ShowWindow();
  ASSERT_NE(window.CurrentVideo(), nullptr);
  ASSERT_TRUE(RenderLoopPlays());
  ASSERT_TRUE(FReports.empty());
  const auto timersAtStart = QtWidget(window)->findChildren<QTimer*>().size();

  int missingOpenings = 0;
  const GoodFile* lastGood = &sample;
  for (int opening = 0; opening < kOpenings; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    // The last opening is a good file.
    switch ((kOpenings - 1 - opening) % 3) {
      case 0: {
        lastGood = &good[static_cast<std::size_t>(opening) % good.size()];
        OpenThroughDialog(lastGood->Path);
        ASSERT_NE(window.CurrentVideo(), nullptr);
        EXPECT_TRUE(window.CurrentVideo()->Loaded());
        EXPECT_EQ(window.CurrentVideo()->Width(), lastGood->Width);
        EXPECT_EQ(window.CurrentVideo()->Height(), lastGood->Height);
        EXPECT_TRUE(window.RenderTimer()->Enabled());
        EXPECT_EQ(VideoManager->Videos().size(), 1u);
        if (opening % 20 == 0 || opening == kOpenings - 1) {
          EXPECT_TRUE(RenderLoopPlays());
        }
        break;
      }
      case 1: {
        OpenThroughDialog(foreign[static_cast<std::size_t>(opening) % foreign.size()]);
        EXPECT_EQ(window.CurrentVideo(), nullptr);
        EXPECT_EQ(window.Hint(), "");
        EXPECT_TRUE(window.RenderTimer()->Enabled());
        EXPECT_TRUE(VideoManager->Videos().empty());
        break;
      }
      default: {
        const std::string missing = (FFolder / ("missing-" + std::to_string(opening) + ".ogv")).string();
        OpenThroughDialog(missing);
        ++missingOpenings;
        ASSERT_EQ(FReports.size(), static_cast<std::size_t>(missingOpenings));
        EXPECT_EQ(FReports.back().Caption, "Vistrel");
        EXPECT_EQ(FReports.back().Text, "Cannot open file " + missing + ".");
        EXPECT_EQ(window.CurrentVideo(), nullptr);
        // Stopped until an opening completes.
        EXPECT_FALSE(window.RenderTimer()->Enabled());
        EXPECT_TRUE(VideoManager->Videos().empty());
        break;
      }
    }
    QCoreApplication::processEvents();
  }

  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.CurrentVideo()->Loaded());
  EXPECT_EQ(window.CurrentVideo()->FileName(), lastGood->Path);
  EXPECT_EQ(window.CurrentVideo()->RefCount(), 1);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(VideoManager->Videos().size(), 1u);
  EXPECT_EQ(FReports.size(), static_cast<std::size_t>(missingOpenings));
  EXPECT_EQ(QtWidget(window)->findChildren<QTimer*>().size(), timersAtStart);
  // It keeps playing: the frame moves on and the loop comes round again.
  const std::int64_t shown = window.LastFrame();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.LastFrame() != shown; }, kWaitMilliseconds));
}

}  // namespace
}  // namespace VOK_Tests
