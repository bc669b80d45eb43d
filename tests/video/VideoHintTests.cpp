// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/support/TempFolder.h"
#include "tools/ogvmaker/OgvMaker.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_VideoHint.h"

namespace VOK_Tests {
namespace {

class VideoHintTest : public ::testing::Test {
protected:
  void SetUp() override {
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    FSavedCount = CountFramesOnOpen;
  }
  void TearDown() override {
    VideoManager.reset();  // frees any video still listed
    CountFramesOnOpen = FSavedCount;
  }

  // The hint of a freshly opened file made from Spec, given the name ShownName (the file's
  // own path when empty), the video released afterwards.
  std::string HintOf(const ogvmaker::OgvParams& Spec, const std::string& FileName, bool Count,
                     const std::string& ShownName = {}) {
    const std::string path = (FFolder / FileName).string();
    ogvmaker::WriteOgv(path, Spec);
    CountFramesOnOpen = Count;
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(path));
    EXPECT_TRUE(video->Loaded());
    return VideoHintText(ShownName.empty() ? path : ShownName, *video);
  }

  const TempFolder FFolder{"vistrel-hint"};
  bool FSavedCount = false;
};

TEST_F(VideoHintTest, FiveLinesSeparatedByCarriageReturnsAlone) {
  ogvmaker::OgvParams spec{
      .FrameWidth = 64,
      .FrameHeight = 48,
      .FpsNumerator = 30000,
      .FpsDenominator = 1001,
      .Frames = 10,  // frame count 9, 9 / 29.97 s
  };
  EXPECT_EQ(HintOf(spec, "clip.ogv", true),
            "Filename: clip.ogv\rSize: 64x48\rFrame Count: 9\rFPS: 29\rDuration: 00:00:300");
}

TEST_F(VideoHintTest, EncodedSizeAndUncountedFrames) {
  ogvmaker::OgvParams spec{
      .FrameWidth = 80,
      .FrameHeight = 32,
      .PicX = 2,
      .PicY = 4,
      .PicWidth = 70,
      .PicHeight = 20,
      .FpsNumerator = 25,
      .Frames = 3,
  };
  // Without counting there is no frame count (-1) and no duration.
  EXPECT_EQ(HintOf(spec, "no count.OGV", false),
            "Filename: no count.OGV\rSize: 80x32\rFrame Count: -1\rFPS: 25\rDuration: 00:00:000");
}

// Counted, a stream cut after its headers has no frame (-1) and lasts no time: never a
// negative duration, whatever the rate.
TEST_F(VideoHintTest, AStreamWithoutFramesLastsNoTime) {
  for (const std::uint32_t fps : {15u, 30u, 1u}) {
    const ogvmaker::OgvParams spec{.FpsNumerator = fps, .HeadersOnly = true};
    EXPECT_EQ(HintOf(spec, "cut.ogv", true), "Filename: cut.ogv\rSize: 64x48\rFrame Count: -1\rFPS: " +
                                                 std::to_string(fps) + "\rDuration: 00:00:000");
  }
}

TEST_F(VideoHintTest, FileNamePartOfTheNameAskedFor) {
  const std::string hint =
      HintOf({.Frames = 2}, "a.ogv", true, (std::filesystem::path("some") / "folder" / "shown name.ogv").string());
  EXPECT_EQ(hint.substr(0, hint.find('\r')), "Filename: shown name.ogv");
  EXPECT_EQ(hint.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace VOK_Tests
