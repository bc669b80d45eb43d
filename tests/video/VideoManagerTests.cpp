// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

// The tests spell paths with '/'; in this system's spelling they may use the backslash.
std::string Native(std::string Path) {
  std::replace(Path.begin(), Path.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return Path;
}

// The executable lies in a fresh folder; its videos folder holds the test files.
class VideoManagerTest : public VideoTest {
protected:
  void SetUp() override {
    VideoTest::SetUp();
    VOK_Utils_InitializationFrom(FRoot.File("vistrel"));
    FVideos = FRoot.File("videos") + Native("/");
    fs::create_directories(FVideos + "sub.d");
    fs::create_directories(FRoot.File("elsewhere"));
    ogvmaker::WriteOgv(FVideos + "clip.ogv", SmallSpec());
#ifndef _WIN32
    ogvmaker::WriteOgv(FVideos + "CLIP.ogv", SmallSpec(4));  // the same file where case does not count
#endif
    ogvmaker::WriteOgv(FVideos + Native("sub.d/clip.ogv"), SmallSpec());
    ogvmaker::WriteOgv(FRoot.File("outside.ogv"), SmallSpec());
    ogvmaker::WriteOgv(FRoot.File(Native("elsewhere/abs.ogv")), SmallSpec());
    WriteBytes(FVideos + "text.ogv", std::vector<std::uint8_t>(5000, 'x'));
  }
  void TearDown() override {
    VideoTest::TearDown();
    VOK_Utils_Initialization();
  }

  VideoHandle Load(const std::string& Name) { return VideoHandle(VideoManager->Load(Name)); }

  TempFolder FRoot;
  std::string FVideos;
};

TEST_F(VideoManagerTest, NamesResolveAgainstTheVideosFolderWithTheExtensionSet) {
  struct Case {
    std::string Name;
    std::string FileName;
  };
  const std::vector<Case> cases = {
      {"clip", FVideos + "clip.ogv"},
      {"clip.avi", FVideos + "clip.ogv"},
      {"clip.", FVideos + "clip.ogv"},
      {Native("sub.d/clip"), FVideos + Native("sub.d/clip.ogv")},  // a dot in a folder is no extension
      {Native("../outside"), FVideos + Native("../outside.ogv")},  // kept as given, not collapsed
      {FRoot.File(Native("elsewhere/abs.ogv")), FRoot.File(Native("elsewhere/abs.ogv"))},
      {FRoot.File(Native("elsewhere/abs.mkv")), FRoot.File(Native("elsewhere/abs.ogv"))},
  };
  EXPECT_EQ(VideosFolder(), FVideos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(NormaliseVideoName(c.Name), c.FileName);
    VideoHandle video = Load(c.Name);
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->FileName(), c.FileName);
    EXPECT_EQ(VideoManager->Videos(), std::vector<TVOK_TheoraVideo*>{video.get()});
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
}

TEST_F(VideoManagerTest, ASecondLoadSharesTheOpenVideo) {
  VideoHandle first = Load("clip");
  ASSERT_TRUE(first->Loaded());
  TVOK_TheoraVideo* second = VideoManager->Load("clip.ogv");
  EXPECT_EQ(second, first.get());
  EXPECT_EQ(first->RefCount(), 2);
  EXPECT_EQ(VideoManager->Videos().size(), 1u);

  VideoManager->UpdateAll(0.125);  // listed once, advanced once
  EXPECT_EQ(first->PlayTime(), 0.125);

  second->Release(false);
  EXPECT_EQ(first->RefCount(), 1);
  EXPECT_EQ(VideoManager->Videos().size(), 1u);
  first.reset();
  EXPECT_TRUE(VideoManager->Videos().empty());
}

#ifdef _WIN32
// Windows' file names are not case-sensitive: a name in other letters finds the open video.
TEST_F(VideoManagerTest, NamesThatDifferInCaseFindTheOpenVideo) {
  VideoHandle lower = Load("clip");
  EXPECT_EQ(VideoManager->Find("CLIP", false), lower.get());
  EXPECT_EQ(VideoManager->Find(FVideos + "Clip.OGV", false), lower.get());
  TVOK_TheoraVideo* upper = VideoManager->Load("CLIP.avi");
  EXPECT_EQ(upper, lower.get());
  EXPECT_EQ(lower->RefCount(), 2);
  upper->Release(false);
  EXPECT_EQ(VideoManager->Find("clip2", false), nullptr);
}
#else
// This platform's file names are case-sensitive: CLIP.ogv is another file.
TEST_F(VideoManagerTest, NamesThatDifferInCaseAreDifferentFiles) {
  VideoHandle lower = Load("clip");
  EXPECT_EQ(VideoManager->Find("CLIP", false), nullptr);
  VideoHandle upper = Load("CLIP");
  ASSERT_TRUE(upper->Loaded());
  EXPECT_NE(upper.get(), lower.get());
  EXPECT_EQ(upper->FrameCount(), 3);
  EXPECT_EQ(lower->RefCount(), 1);
}
#endif

TEST_F(VideoManagerTest, FindTakesAReferenceOnlyWhenAsked) {
  VideoHandle video = Load("clip");
  EXPECT_EQ(VideoManager->Find("clip", false), video.get());
  EXPECT_EQ(video->RefCount(), 1);
  EXPECT_EQ(VideoManager->Find(FVideos + "clip.ogv", true), video.get());
  EXPECT_EQ(video->RefCount(), 2);
  video->Release(false);
  EXPECT_EQ(VideoManager->Find("other", true), nullptr);
}

TEST_F(VideoManagerTest, UpdateAllAdvancesEveryListedVideoOnce) {
  VideoManager->UpdateAll(1.0);  // nothing listed: nothing happens
  VideoHandle a = Load("clip");
  VideoHandle b = Load(Native("sub.d/clip"));
  EXPECT_EQ(VideoManager->Videos(), (std::vector<TVOK_TheoraVideo*>{a.get(), b.get()}));
  VideoManager->UpdateAll(0.25);
  EXPECT_EQ(a->PlayTime(), 0.25);
  EXPECT_EQ(b->PlayTime(), 0.25);
  EXPECT_EQ(a->CurrentFrame(), 1);
  EXPECT_EQ(b->CurrentFrame(), 1);
}

TEST_F(VideoManagerTest, AFileThatIsNotTheoraGivesAVideoThatIsNotListed) {
  VideoHandle kept = Load("clip");
  const int descriptors = OpenDescriptorCount();
  VideoHandle video = Load("text");
  EXPECT_FALSE(video->Loaded());
  EXPECT_EQ(video->RefCount(), 1);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);  // its file was closed at once
  EXPECT_EQ(VideoManager->Videos(), std::vector<TVOK_TheoraVideo*>{kept.get()});
  EXPECT_EQ(VideoManager->Find("text", false), nullptr);
}

TEST_F(VideoManagerTest, AMissingFileRaisesTheOpenError) {
  try {
    Load("missing");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + FVideos + "missing.ogv");
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
}

TEST_F(VideoManagerTest, AddAndRemoveChangeNothingTwice) {
  VideoHandle video = Load("clip");
  VideoManager->Add(video.get());
  EXPECT_EQ(VideoManager->Videos().size(), 1u);
  VideoManager->Remove(video.get());
  VideoManager->Remove(video.get());
  EXPECT_TRUE(VideoManager->Videos().empty());
  VideoManager->Add(video.get());  // back on the list so that its release takes it off
}

// A video belongs to the manager it registered with, which takes it off its list when it
// goes. Another manager's Add, or an Add of a video that did not load, lists nothing, so
// no manager is left holding a freed video.
TEST_F(VideoManagerTest, AddListsOnlyALoadedVideoOfThisManager) {
  VideoHandle video = Load("clip");
  VideoHandle refused = Load("text");
  ASSERT_TRUE(video->Loaded());
  ASSERT_FALSE(refused->Loaded());
  TVOK_TheoraVideoManager other;
  other.Add(video.get());
  EXPECT_TRUE(other.Videos().empty());
  VideoManager->Add(refused.get());
  EXPECT_EQ(VideoManager->Videos(), std::vector<TVOK_TheoraVideo*>{video.get()});
  // Had they been listed, the videos' releases below would leave freed entries behind.
  other.Remove(video.get());
  VideoManager->Remove(refused.get());
}

// The manager's frame size limit refuses a video whose frame is wider or taller, before
// the file is read past its headers; without a limit only the 32-bit buffer rule holds.
TEST_F(VideoManagerTest, TheFrameSizeLimitRefusesLargerFramesAtTheOpen) {
  EXPECT_EQ(VideoManager->MaxFrameSize(), kNoFrameSizeLimit);
  ogvmaker::OgvParams tall = SmallSpec(120);
  tall.FrameWidth = 48;
  tall.FrameHeight = 64;
  ogvmaker::WriteOgv(FVideos + "tall.ogv", tall);
  struct Case {
    const char* Name;
    std::uint32_t Limit;
    bool Loaded;
  };
  const Case cases[] = {
      {"clip", 64, true}, {"clip", 63, false}, {"clip", 48, false},
      {"tall", 64, true}, {"tall", 63, false}, {"tall", kNoFrameSizeLimit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Name << " under " << c.Limit);
    VideoManager->SetMaxFrameSize(c.Limit);
    VideoHandle video = Load(c.Name);
    EXPECT_EQ(video->Loaded(), c.Loaded);
    if (!c.Loaded) {
      EXPECT_EQ(video->Width(), 0);
      EXPECT_EQ(video->RGBBuffer(), nullptr);
      EXPECT_TRUE(VideoManager->Videos().empty());
    }
  }
  // Refused from its headers: the file is read only as far as the pieces that hold them.
  const std::vector<std::uint8_t> bytes = ogvmaker::MakeOgv(tall);
  const std::size_t headersEnd = ReadOgg(bytes).Pages.at(2).End;
  ASSERT_GT(bytes.size(), headersEnd + 2 * 4096);
  VideoManager->SetMaxFrameSize(63);
  StreamCounters counters;
  VideoHandle video = OpenBytes(bytes, &counters);
  EXPECT_FALSE(video->Loaded());
  EXPECT_LT(counters.BytesRead, headersEnd + 4096);
  EXPECT_EQ(counters.Rewinds, 0);
}

// Freeing the manager frees every listed video, shared or not: their files close.
TEST_F(VideoManagerTest, DestroyingTheManagerFreesSharedVideos) {
  const int descriptors = OpenDescriptorCount();
  TVOK_TheoraVideo* shared = VideoManager->Load("clip");
  VideoManager->Load("clip");
  VideoManager->Load(Native("sub.d/clip"));
  ASSERT_EQ(shared->RefCount(), 2);
  ASSERT_EQ(OpenDescriptorCount(), descriptors + 2);
  VideoManager.reset();
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST_F(VideoManagerTest, UnitFinalisationFreesTheManagerAndItsVideos) {
  const int descriptors = OpenDescriptorCount();
  VideoManager->Load("clip");
  ASSERT_EQ(OpenDescriptorCount(), descriptors + 1);
  VOK_TheoraVideo_Finalization();
  EXPECT_EQ(VideoManager, nullptr);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

}  // namespace
}  // namespace VOK_Tests
