// SPDX-License-Identifier: BSD-3-Clause
// File > Open through the platform's own dialog, answered from inside its loop: a typed
// full path opens whether or not the file is there, the render loop runs on while the
// dialog is up, and Cancel changes nothing; Help > About centred over the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/AboutFixture.h"
#include "tests/app/ScreenReadBack.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

using DialogTest = MainWindowTest;

// The dialog starts in the videos folder with the one filter.
void ExpectStartedInTheVideosFolder(const TOpenDialogSeen& Seen, const std::filesystem::path& Folder) {
  EXPECT_TRUE(Seen.Seen);
  EXPECT_EQ(Seen.Folder, (Folder / "videos").string());
  EXPECT_EQ(Seen.FileTypes, (std::vector<std::string>{"Theora (*.ogv)"}));
  EXPECT_TRUE(Seen.Ticked) << "the render loop stopped while the dialog was up";
}

TEST_F(DialogTest, OpenThroughTheDialogOpensTheTypedFileWhileTheLoopKeepsTicking) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string path =
      WriteVideo((std::filesystem::path("picked") / "clip.ogv").string(), SlowSpec(160, 128, 3));
  const TOpenDialogSeen seen = ChooseFileOpen(window, path);

  ExpectStartedInTheVideosFolder(seen, Folder.Path());
  EXPECT_TRUE(seen.Typed);
  ASSERT_NE(window.CurrentVideo(), nullptr);
  EXPECT_EQ(window.CurrentVideo()->FileName(), path);
  EXPECT_EQ(window.OpenDialog()->FileName(), path);
  EXPECT_EQ(window.ClientWidth(), 160);
  EXPECT_EQ(PanelPixelSize(*window.OGLPanel()), (TVOK_Size{160, 128}));
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_TRUE(Reports.empty());
}

TEST_F(DialogTest, CancellingTheDialogChangesNothing) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  TVOK_TheoraVideo* shown = window.CurrentVideo();
  const std::string hint = window.Hint();
  const TOpenDialogSeen seen = ChooseFileOpen(window, "");

  EXPECT_TRUE(seen.Seen);
  EXPECT_EQ(window.CurrentVideo(), shown);
  EXPECT_EQ(window.Hint(), hint);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_TRUE(Reports.empty());
}

// A typed name need not exist: the dialog takes it, and the opening reports it.
TEST_F(DialogTest, TypedNameOfAMissingFileIsReportedAndTheNextGoodOpeningRestartsTheLoop) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const std::string missing = (Folder / "not here.ogv").string();
  const TOpenDialogSeen seen = ChooseFileOpen(window, missing);

  ExpectStartedInTheVideosFolder(seen, Folder.Path());
  EXPECT_TRUE(seen.Typed);
  EXPECT_EQ(window.OpenDialog()->FileName(), missing);
  ASSERT_EQ(Reports.size(), 1U);
  EXPECT_EQ(Reports[0].Caption, "Vistrel");
  EXPECT_EQ(Reports[0].Text, "Cannot open file " + missing + ".");
  EXPECT_EQ(window.CurrentVideo(), nullptr);
  EXPECT_FALSE(window.RenderTimer()->Enabled());

  const std::string good = WriteVideo("good.ogv", SlowSpec(64, 64, 2));
  EXPECT_TRUE(ChooseFileOpen(window, good).Seen);
  EXPECT_NE(window.CurrentVideo(), nullptr);
  EXPECT_TRUE(window.RenderTimer()->Enabled());
  EXPECT_EQ(Reports.size(), 1U);
}

// Help > About over the main window, placed by its outer frame: the test runs again under a
// window manager.
class AboutPlacementTest : public HelpAboutTest {};

TEST_F(AboutPlacementTest, HelpAboutComesUpCentredOverTheMainWindowAndFollowsIt) {
  ASSERT_TRUE(PlaceOuterPixels(*Window, {100, 50, 1143, 657}));
  const AboutPlacement first = ChooseHelpAbout();
  EXPECT_TRUE(first.Visible);
  EXPECT_FALSE(FAbout->Visible()) << "Close hides the box";
  EXPECT_EQ(first.Settled, first.Expected);
  if (!WindowsAreFramed()) {
    // Without a window manager the outer sizes are the client sizes.
    EXPECT_EQ(first.Settled, (TVOK_Point{100 + 1143 / 2 - 345 / 2, 50 + 657 / 2 - 233 / 2}));
  }

  ASSERT_TRUE(PlaceOuterPixels(*Window, {400, 200, 900, 700}));
  const AboutPlacement second = ChooseHelpAbout();
  EXPECT_TRUE(second.Visible);
  EXPECT_EQ(second.Settled, second.Expected);
  EXPECT_EQ(second.Requested, second.Expected) << "placed by a frame other than the one seen before";
  EXPECT_NE(second.Settled, first.Settled);
  EXPECT_TRUE(Reports.empty());
}

}  // namespace
}  // namespace VOK_Tests
