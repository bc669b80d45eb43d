// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/VOK_Application.h"
#include "tests/support/WindowManager.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace apptest {

ogvmaker::OgvParams SlowSpec(int width, int height, int frames) {
  return ogvmaker::OgvParams{
      .FrameWidth = static_cast<std::uint32_t>(width),
      .FrameHeight = static_cast<std::uint32_t>(height),
      .FpsNumerator = 1,
      .FpsDenominator = 1,
      .Frames = frames,
      .KeyframeInterval = 4,
  };
}

ogvmaker::OgvParams StillSpec(int width, int height, int frames) {
  ogvmaker::OgvParams spec = SlowSpec(width, height, frames);
  spec.FpsNumerator = 1;
  spec.FpsDenominator = 1000;
  return spec;
}

void MainWindowTest::SetUp() {
  std::filesystem::create_directories(Folder / "videos");
  // The application folder is the test folder: videos are looked for in its "videos".
  VOK_Utils_InitializationFrom((Folder / "vistrel").string());
  Application->SetErrorReporter([this](const std::string& caption, const std::string& text) {
    Reports.push_back({caption, text});
  });
}

void MainWindowTest::TearDown() {
  FrmMain = nullptr;
  Window.reset();
  VideoManager.reset();
  Application->SetErrorReporter({});
  Application->SetTitle("app_tests");
}

std::string MainWindowTest::WriteVideo(const std::string& relativePath, const ogvmaker::OgvParams& spec) {
  const std::filesystem::path path = Folder / relativePath;
  std::filesystem::create_directories(path.parent_path());
  ogvmaker::WriteOgv(path.string(), spec);
  return path.string();
}

std::string MainWindowTest::WriteBytes(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path path = Folder / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

void MainWindowTest::WriteSample(const ogvmaker::OgvParams& spec) { WriteVideo("videos/Vistrel.ogv", spec); }

TFrmMain& MainWindowTest::CreateWindow() {
  Window = std::make_unique<TFrmMain>();
  FrmMain = Window.get();
  return *Window;
}

TFrmMain& MainWindowTest::ShowWindowAsIs() {
  if (!Window) {
    CreateWindow();
  }
  Window->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&MainWindowOf(*Window)));
  if (QWindow* panel = QtWindow(Window->PanelDC())) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
  }
  EXPECT_TRUE(guitest::WaitUntilCentred(*Window));
  return *Window;
}

TFrmMain& MainWindowTest::ShowWindow() {
  ShowWindowAsIs();
  if (Window->CurrentVideo() != nullptr) {
    AdvanceTo(*Window->CurrentVideo(), 1);
    Tick();
    EXPECT_EQ(Window->LastFrame(), 1);
  }
  return *Window;
}

void MainWindowTest::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    Window->RenderTimerTimer(Window->RenderTimer());
  }
}

void MainWindowTest::AdvanceTo(const TVOK_TheoraVideo& video, std::int64_t frame) {
  for (int step = 0; step < 1000 && video.CurrentFrame() != frame; ++step) {
    VideoManager->UpdateAll(video.FrameDuration() / 4);
  }
  ASSERT_EQ(video.CurrentFrame(), frame);
}

QMainWindow& MainWindowOf(TFrmMain& window) { return *QtMainWindow(window); }

QSize WidgetSize(const TVOK_Control& control) { return QtWidget(control)->size(); }

std::string LabelText(const TVOK_Label& label) { return QtLabel(label)->text().toStdString(); }

QImage GrabPanel(const TFrmMain& window) {
  QWindow* panel = QtWindow(window.PanelDC());
  const QPixmap pixels = panel->screen()->grabWindow(panel->winId());
  return pixels.toImage().convertToFormat(QImage::Format_RGB888);
}

// The buffer holds the bottom row first. Shown normally, buffer row r is panel row H-1-r
// from the top; turned a quarter turn clockwise (square pictures only, so that every
// texel lands on one pixel), panel pixel (x, y) from the top shows buffer row x, column y.
QImage ExpectedPanel(const TVOK_TheoraVideo& video, bool turned) {
  const int width = video.Width();
  const int height = video.Height();
  QImage image(width, height, QImage::Format_RGB888);
  const std::uint8_t* buffer = video.RGBBuffer();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* line = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const int row = turned ? x : height - 1 - y;
      const int column = turned ? y : x;
      const std::uint8_t* texel = buffer + (static_cast<std::size_t>(row) * width + column) * 3;
      std::copy(texel, texel + 3, line + x * 3);
    }
  }
  return image;
}

int CountDifferences(const QImage& actual, const QImage& expected, std::string& firstDifference) {
  if (actual.size() != expected.size()) {
    std::ostringstream text;
    text << "size " << actual.width() << "x" << actual.height() << " instead of " << expected.width() << "x"
         << expected.height();
    firstDifference = text.str();
    return actual.width() * actual.height() + 1;
  }
  int differences = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) {
        continue;
      }
      if (differences++ == 0) {
        std::ostringstream text;
        text << "at (" << x << ", " << y << "): " << std::hex << actual.pixel(x, y) << " instead of "
             << expected.pixel(x, y);
        firstDifference = text.str();
      }
    }
  }
  return differences;
}

}  // namespace apptest
