// SPDX-License-Identifier: BSD-3-Clause
// File > Open through the platform's own dialog, answered from inside its loop: a typed
// full path opens whether or not the file is there, the render loop runs on while the
// dialog is up, and Cancel changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace VOK_Tests
