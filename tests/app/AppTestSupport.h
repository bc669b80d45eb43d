// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The main window driven in-process: a fresh application folder per test with its own
// videos folder, generated video files, explicit render ticks and the panel's pixels as
// they are on screen.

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
#include "platform/VOK_Forms-qt.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"

class TVOK_TheoraVideo;

namespace apptest {

struct Report {
  std::string Caption;
  std::string Text;
};

// A small video: 1 frame per second, so that the few milliseconds a tick measures
// never carry a video to its next frame; tests step frames with whole seconds.
ogvmaker::OgvParams SlowSpec(int width, int height, int frames);
// A video whose frames last 1000 seconds each: however long the machine takes between
// two ticks, no tick moves it on; only AdvanceTo does.
ogvmaker::OgvParams StillSpec(int width, int height, int frames);

// The main window opened on a videos folder of its own.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a video under the test folder (sub-folders made as needed); returns its path.
  std::string WriteVideo(const std::string& relativePath, const ogvmaker::OgvParams& spec);
  std::string WriteBytes(const std::string& relativePath, const std::vector<std::uint8_t>& bytes);
  // The start-up sample Vistrel.ogv in the videos folder.
  void WriteSample(const ogvmaker::OgvParams& spec);

  // Creates the main window, which opens the sample if there is one.
  TFrmMain& CreateWindow();
  // Shows it and waits until the panel is on screen.
  TFrmMain& ShowWindowAsIs();
  // The same, and moves the sample on to its frame 1 and shows that: the window has
  // shown a frame other than the first before a test opens its own video.
  TFrmMain& ShowWindow();

  void Tick(int count = 1);
  // Advances every open video in quarters of video's frame duration until video is at
  // frame (passing over none of its frames).
  static void AdvanceTo(const TVOK_TheoraVideo& video, std::int64_t frame);

  const TempFolder Folder{"vistrel-app"};
  std::unique_ptr<TFrmMain> Window;
  std::vector<Report> Reports;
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
// The picture the panel must show for a video's RGB buffer, at the video's size.
QImage ExpectedPanel(const TVOK_TheoraVideo& video, bool turned);
// Number of pixels where two images differ (their sizes must agree); the first
// difference is described in firstDifference.
int CountDifferences(const QImage& actual, const QImage& expected, std::string& firstDifference);

}  // namespace apptest
