// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The main window driven in-process on Qt: shown on the X server, and the panel's pixels
// as they are on screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QSize>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FormMain.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/MainWindowFixture.h"

class TVOK_TheoraVideo;

namespace apptest {

// The main window opened on a videos folder of its own, shown on the X server.
class MainWindowTest : public MainWindowFixture {
protected:
  TFrmMain& ShowWindowAsIs() override;
};

// Tests that place, fit, maximise or centre the window, checked by its outer geometry:
// they run a second time under a window manager (the suite name selects them).
class WindowPlacementTest : public MainWindowTest {};

// The main window's Qt window.
QMainWindow& MainWindowOf(TFrmMain& window);
// A control's widget size, and the text a label shows.
QSize WidgetSize(const TVOK_Control& control);
std::string LabelText(const TVOK_Label& label);

// The panel's pixels as the X server holds them, top row first, RGB.
QImage GrabPanel(const TFrmMain& window);
// Whether the tests run on a Wayland compositor (the weston fixtures), where no client can
// read the screen.
bool OnCompositor();
// The panel's pixels where they can be read back, as GrabPanel; on a compositor, read from
// its own screenshot: the area of the panel's size that shows the expected picture, found by
// its first row, or a null image when the compositor shows it nowhere.
QImage GrabPanelShowing(const TFrmMain& window, const QImage& expected);
// The picture the panel must show for a video's RGB buffer, at the video's size.
QImage ExpectedPanel(const TVOK_TheoraVideo& video, bool turned);
// Number of pixels where two images differ (their sizes must agree); the first
// difference is described in firstDifference.
int CountDifferences(const QImage& actual, const QImage& expected, std::string& firstDifference);

}  // namespace apptest
