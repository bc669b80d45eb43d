// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/AppTestSupport.h"

#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <sstream>
#include <vector>

#include "tests/support/WindowManager.h"
#include "video/VOK_TheoraVideo.h"

namespace apptest {

TFrmMain& MainWindowTest::ShowWindowAsIs() {
  if (!Window) {
    CreateMainWindow();
  }
  Window->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&MainWindowOf(*Window)));
  if (QWindow* panel = QtWindow(Window->PanelDC())) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
  }
  EXPECT_TRUE(guitest::WaitUntilCentred(*Window));
  return *Window;
}

QMainWindow& MainWindowOf(TFrmMain& window) { return *QtMainWindow(window); }

QSize WidgetSize(const TVOK_Control& control) { return QtWidget(control)->size(); }

std::string LabelText(const TVOK_Label& label) { return QtLabel(label)->text().toStdString(); }

QImage GrabPanel(const TFrmMain& window) {
  QWindow* panel = QtWindow(window.PanelDC());
  const QPixmap pixels = panel->screen()->grabWindow(panel->winId());
  return pixels.toImage().convertToFormat(QImage::Format_RGB888);
}

QImage ExpectedPanel(const TVOK_TheoraVideo& video, bool turned) {
  const std::vector<std::uint8_t> bytes = ExpectedPanelBytes(video, turned);
  const int lineBytes = video.Width() * 3;
  QImage image(video.Width(), video.Height(), QImage::Format_RGB888);
  for (int y = 0; y < video.Height(); ++y) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y) * lineBytes, lineBytes, image.scanLine(y));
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
