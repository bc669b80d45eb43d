// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/AppTestSupport.h"

#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"
#include "video/VOK_TheoraVideo.h"

namespace apptest {

// Shows the main window on Qt and reads its panel back for comparison with a video's decoded
// picture. ShowWindowAsIs waits until window and panel are on screen and centred. GrabPanelShowing
// then takes the pixels from a screen grab or, with VISTREL_TEST_COMPOSITOR set, searches weston's
// screenshots for the expected picture. Both ways end in RGB888, the format ExpectedPanel builds,
// and CountDifferences compares the results pixel by pixel.
TFrmMain& MainWindowTest::ShowWindowAsIs() {
  if (!Window) {
    CreateMainWindow();
  }
  Window->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&MainWindowOf(*Window)));
  // On Wayland Qt may never report the panel's sub-surface exposed; it is on screen once
  // its top-level is.
  if (const TVOK_PanelWindow* panel = Window->PanelDC() != nullptr ? Window->PanelDC()->Window.data() : nullptr) {
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->OnScreen(); }));
  }
  EXPECT_TRUE(guitest::WaitUntilCentred(*Window));
  return *Window;
}

QMainWindow& MainWindowOf(TFrmMain& window) { return *QtMainWindow(window); }

QSize WidgetSize(const TVOK_Control& control) { return QtWidget(control)->size(); }

std::string LabelText(const TVOK_Label& label) { return QtLabel(label)->text().toStdString(); }

// Grabs from the screen by window id, not from the OpenGL buffer, so it sees what was really put
// on display.
QImage GrabPanel(const TFrmMain& window) {
  QWindow* panel = QtWindow(window.PanelDC());
  const QPixmap pixels = panel->screen()->grabWindow(panel->winId());
  return pixels.toImage().convertToFormat(QImage::Format_RGB888);
}

bool OnCompositor() {
  const char* compositor = std::getenv("VISTREL_TEST_COMPOSITOR");
  // A variable that is set but empty counts as unset.
  return compositor != nullptr && *compositor != '\0';
}

namespace {

// What the compositor shows: weston's screenshooter writes it as a PNG into its working
// folder.
QImage CompositorScreenshot() {
  const TempFolder folder("vistrel-screenshot");
  QProcess shooter;
  shooter.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
  shooter.start(QStringLiteral("weston-screenshooter"), {});
  // Also taken when the program could not be started, as waitForFinished returns false then too;
  // the limit is one minute.
  if (!shooter.waitForFinished(60000) || shooter.exitCode() != 0) {
    ADD_FAILURE() << "weston-screenshooter failed: " << shooter.readAllStandardError().toStdString();
    return {};
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().extension() == ".png") {
      // The file is decoded into memory here, while the temporary folder is still in scope.
      return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB888);
    }
  }
  ADD_FAILURE() << "weston-screenshooter wrote no picture";
  return {};
}

// Both images must be RGB888, three bytes a pixel, and the picture must fit on the screen at x, y;
// neither is checked here. Only the pixels' own bytes are compared, because the padding at the end
// of a scan line has no defined content.
bool RowsMatch(const QImage& screen, int x, int y, const QImage& picture, int row) {
  const std::size_t bytes = static_cast<std::size_t>(picture.width()) * 3;
  return std::memcmp(screen.constScanLine(y + row) + static_cast<std::ptrdiff_t>(x) * 3,
                     picture.constScanLine(row), bytes) == 0;
}

// The area of the screen that shows the picture; of several that begin with its first row,
// the one that shows it whole, else the first.
QImage FindOnScreen(const QImage& screen, const QImage& picture, bool& whole) {
  whole = false;
  // A failed screenshot arrives as a null image; whole stays false, so the caller's wait tries
  // again.
  if (screen.isNull() || picture.isNull()) {
    return {};
  }
  std::optional<QPoint> candidate;
  // The bounds keep the picture inside the screen: at 128 rows on a 1000-row screen the last y
  // tried is 872. A picture larger than the screen is never looked for.
  for (int y = 0; y + picture.height() <= screen.height(); ++y) {
    for (int x = 0; x + picture.width() <= screen.width(); ++x) {
      if (!RowsMatch(screen, x, y, picture, 0)) {
        continue;
      }
      int row = 1;
      while (row < picture.height() && RowsMatch(screen, x, y, picture, row)) {
        ++row;
      }
      if (row == picture.height()) {
        whole = true;
        return screen.copy(x, y, picture.width(), picture.height());
      }
      if (!candidate) {
        candidate = QPoint(x, y);
      }
    }
  }
  // A partial match is cut out at the picture's full size, so that CountDifferences can name the
  // first wrong pixel instead of a size mismatch.
  return candidate ? screen.copy(QRect(*candidate, picture.size())) : QImage();
}

}  // namespace

QImage GrabPanelShowing(const TFrmMain& window, const QImage& expected) {
  if (!OnCompositor()) {
    return GrabPanel(window);
  }
  // The compositor shows a swapped frame at its next repaint, and through XWayland a little
  // later: it is looked for again until it is there.
  QImage shown;
  bool whole = false;
  (void)QTest::qWaitFor([&] {
    // Each poll takes a new screenshot. If the wait runs out, shown keeps the last try, a partial
    // match or a null image.
    shown = FindOnScreen(CompositorScreenshot(), expected, whole);
    return whole;
  });
  return shown;
}

QImage ExpectedPanel(const TVOK_TheoraVideo& video, bool turned) {
  const std::vector<std::uint8_t> bytes = ExpectedPanelBytes(video, turned);
  const int lineBytes = video.Width() * 3;
  QImage image(video.Width(), video.Height(), QImage::Format_RGB888);
  // Copied row by row because the buffer is packed while QImage pads each line to a multiple of
  // four bytes: at a width of 65 a row has 195 bytes, but the image's lines start 196 apart.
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
    // The added one keeps the count above zero even for a null image: 0 * 0 + 1 = 1.
    return actual.width() * actual.height() + 1;
  }
  int differences = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) {
        continue;
      }
      // Later differences are only counted, so the text keeps describing the first one in reading
      // order.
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
