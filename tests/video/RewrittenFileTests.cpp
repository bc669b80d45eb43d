// SPDX-License-Identifier: BSD-3-Clause
// A played file overwritten in place while its video is open. Windows holds the file
// share-deny-write, so nothing can overwrite it there; these run on POSIX only.
#ifndef _WIN32

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "tests/support/Bytes.h"

namespace VOK_Tests {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 120;  // several reads of 4096 bytes
constexpr double kTick = 1.0 / 1000.0;

class RewrittenFileTest : public VideoTest {
protected:
  void SetUp() override {
    VideoTest::SetUp();
    FPlayed = ogvmaker::MakeOgv(SmallSpec(kFrames));
    ASSERT_GT(FPlayed.size(), 4 * 4096u);
    FPath = FFolder.Write("played.ogv", FPlayed);
    FWrittenAt = fs::last_write_time(FPath);
  }

  VideoHandle OpenFile() {
    return VideoHandle(new TVOK_TheoraVideo(FPath, MakeCountingStream(OpenFileStream(FPath), FCounters)));
  }

  // Overwrites the file in place; every write gets a write time of its own, so a rewrite
  // to the same length within the file system's clock resolution still shows.
  void Overwrite(const Bytes& With) {
    WriteBytes(FPath, With);
    fs::last_write_time(FPath, FWrittenAt + std::chrono::seconds(++FWrites));
  }

  // Plays on until the video holds still (the pass from the first byte found no frame) or
  // a bound is reached.
  void PlayUntilHeld(TVOK_TheoraVideo& Video) {
    for (int tick = 0; tick < 100000 && Video.NextFrameTime() != kNever; ++tick) {
      Video.Advance(kTick);
    }
  }

  static constexpr double kNever = std::numeric_limits<double>::infinity();
  TempFolder FFolder;
  Bytes FPlayed;
  std::string FPath;
  fs::file_time_type FWrittenAt;
  int FWrites = 0;
  StreamCounters FCounters;
};

// The maker's second Theora stream alone: a Theora file under another serial number.
Bytes AnotherStream() {
  ogvmaker::OgvParams spec = SmallSpec(kFrames);
  spec.SecondTheora = true;
  const Bytes both = ogvmaker::MakeOgv(spec);
  return WithoutStream(both, ReadOgg(both).BosSerials.front());
}

// The same serial number with other headers: the frames would decode into a false picture
// with the set-up read at the open.
Bytes OtherHeadersSameSerial() {
  ogvmaker::OgvParams spec = SmallSpec(kFrames);
  spec.FrameWidth = 128;
  spec.FrameHeight = 96;
  return ogvmaker::MakeOgv(spec);
}

// Once a pass from the first byte finds no frame in the overwritten file, the video keeps its
// frame and its picture, is due never, and reads nothing on its ticks; a rewrite that
// restores the file (its size or write time changes) has it play again from the start.
TEST_F(RewrittenFileTest, AFileThatNoLongerHoldsTheStreamIsNotReadUntilItChanges) {
  const struct {
    const char* Name;
    std::function<Bytes(const Bytes&)> With;
  } cases[] = {
      {"noise of the same length", [](const Bytes& Played) { return RandomBytes(Played.size(), 7); }},
      {"another stream", [](const Bytes&) { return AnotherStream(); }},
      {"cut to its headers", [](const Bytes& Played) { return HeadersOnly(Played); }},
      {"other headers under the same serial", [](const Bytes&) { return OtherHeadersSameSerial(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Overwrite(FPlayed);
    VideoHandle video = OpenFile();
    ASSERT_TRUE(video->Loaded());
    video->Advance(0.5);
    ASSERT_GT(video->CurrentFrame(), 0);
    Overwrite(c.With(FPlayed));
    PlayUntilHeld(*video);
    ASSERT_EQ(video->NextFrameTime(), kNever);
    const std::int64_t kept = video->CurrentFrame();
    video->ConvertFrame();
    const Bytes picture(video->RGBBuffer(), video->RGBBuffer() + 64 * 48 * 3);
    const std::size_t read = FCounters.BytesRead;
    const int rewinds = FCounters.Rewinds;
    for (int tick = 0; tick < 1000; ++tick) {
      video->Advance(kTick);
      video->ConvertFrame();
    }
    EXPECT_EQ(FCounters.BytesRead, read);
    EXPECT_EQ(FCounters.Rewinds, rewinds);
    EXPECT_EQ(video->CurrentFrame(), kept);
    EXPECT_EQ(Bytes(video->RGBBuffer(), video->RGBBuffer() + picture.size()), picture);

    Overwrite(FPlayed);
    video->Advance(kTick);
    EXPECT_EQ(video->CurrentFrame(), 0);
    EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
    EXPECT_EQ(video->NextFrameTime(), 0.125);
    AdvanceToNextFrame(*video);
    EXPECT_EQ(video->CurrentFrame(), 1);
  }
}

// A video whose file held no frame when it opened plays once the file is rewritten with one.
TEST_F(RewrittenFileTest, AVideoOpenedWithoutFramesPlaysOnceItsFileHoldsThem) {
  Overwrite(HeadersOnly(FPlayed));
  VideoHandle video = OpenFile();
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->CurrentFrame(), -1);
  const std::size_t read = FCounters.BytesRead;
  video->Advance(1.0);
  EXPECT_EQ(FCounters.BytesRead, read);
  Overwrite(FPlayed);
  video->Advance(kTick);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
}

}  // namespace
}  // namespace VOK_Tests

#endif  // _WIN32
