// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the main window's tests share on every platform: a fresh application folder per
// test with its own videos folder, videos made by our maker, the window created and
// stepped frame by frame, and the picture its panel must show. Each platform's tests add
// how the window comes on screen and how its pixels are read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "tests/app/ScreenPicture.h"
#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"

class TVOK_TheoraVideo;

namespace VOK_Tests {

struct Report {
  std::string Caption;
  std::string Text;
};

// A small video: 1 frame per second, so that the few milliseconds a tick measures never
// carry a video to its next frame; tests step frames with whole seconds.
ogvmaker::OgvParams SlowSpec(int Width, int Height, int Frames);
// A video whose frames last 1000 seconds each: however long the machine takes between two
// ticks, no tick moves it on; only AdvanceTo does.
ogvmaker::OgvParams StillSpec(int Width, int Height, int Frames);

// A 1080p video of two slow frames: frames of 1920 x 1088 (kFullHDWidth x kFullHDHeight,
// what the player takes as the video's size) around a picture of 1920 x 1080.
constexpr int kFullHDWidth = 1920;
constexpr int kFullHDHeight = 1088;
ogvmaker::OgvParams FullHDSpec();
// Whether a panel shows a video's frame at its aspect ratio, one side rounded to the
// nearest pixel.
::testing::AssertionResult KeepsTheAspectRatio(int PanelWidth, int PanelHeight, int VideoWidth, int VideoHeight);

// The picture the panel must show for a video's RGB buffer (bottom row first), at the
// video's size: shown normally, buffer row r is panel row H-1-r from the top; turned a
// quarter turn clockwise (square pictures only, so that every texel lands on one pixel),
// panel pixel (x, y) from the top shows buffer row x, column y.
Picture ExpectedPanel(const TVOK_TheoraVideo& Video, bool Turned);
// The same picture with every pixel repeated Scale times in both directions, as a panel
// Scale times the video's size shows it.
Picture Enlarged(const Picture& Texels, int Scale);
// The pixels of a panel that do not show the texel under their centre, the picture
// stretched or shrunk over the whole panel with nearest sampling. Pixels whose centre
// falls on a texel edge, where either neighbour is right, are passed over.
int StretchedDifferences(const Picture& Panel, const Picture& Texels);

// Whether a file that an open video reads can be written over in place: not on Windows,
// where the player holds it share-deny-write.
extern const bool kOpenFilesCanBeRewritten;

// The main window opened on a videos folder of its own; errors are caught into Reports.
class SharedMainWindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a video under the test folder (sub-folders made as needed); returns its path.
  std::string WriteVideo(const std::string& RelativePath, const ogvmaker::OgvParams& Spec);
  std::string WriteBytes(const std::string& RelativePath, const std::vector<std::uint8_t>& Bytes);
  // The start-up sample Vistrel.ogv in the videos folder.
  void WriteSample(const ogvmaker::OgvParams& Spec);

  // Creates the main window, which opens the sample if there is one.
  TFrmMain& CreateMainWindow();
  // Shows it and waits until it and its panel are on screen.
  virtual TFrmMain& ShowWindowAsIs() = 0;
  // The same, and moves the sample on to its frame 1 and shows that: the window has shown
  // a frame other than the first before a test opens its own video.
  TFrmMain& ShowWindow();
  // Runs the render tick Count times, as the window's timer does.
  virtual void Tick(int Count = 1);
  // Advances every open video in quarters of Video's frame duration until Video is at
  // Frame (passing over none of its frames).
  static void AdvanceTo(const TVOK_TheoraVideo& Video, std::int64_t Frame);

  const TempFolder Folder{"vistrel-app"};
  std::unique_ptr<TFrmMain> Window;
  std::vector<Report> Reports;
};

}  // namespace VOK_Tests
