// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

using ogvmaker::OgvParams;

class TheoraVideoTest : public VideoTest {};

TEST_F(TheoraVideoTest, OpensAtTheFirstFrameAndRegisters) {
  VideoHandle video = Open(SmallSpec());
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->RefCount(), 1);
  EXPECT_EQ(video->FileName(), "memory.ogv");
  EXPECT_EQ(video->Width(), 64);
  EXPECT_EQ(video->Height(), 48);
  EXPECT_EQ(video->FrameRate(), 8.0);
  EXPECT_EQ(video->FrameDuration(), 0.125);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(video->PlayTime(), 0.0);
  // Frame 0 starts at 0.0 and lasts one period: the next one is due at its end.
  EXPECT_EQ(video->NextFrameTime(), 0.125);
  EXPECT_EQ(video->PixelFormat(), TH_PF_420);
  ASSERT_NE(video->RGBBuffer(), nullptr);
  EXPECT_EQ(VideoManager->Videos(), std::vector<TVOK_TheoraVideo*>{video.get()});
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
}

TEST_F(TheoraVideoTest, CountsDataPacketsMinusOne) {
  StreamCounters counters;
  VideoHandle video = Open(SmallSpec(250), &counters);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FrameCount(), 249);
  EXPECT_EQ(video->Duration(), 249.0 / 8.0);
  EXPECT_TRUE(counters.ReachedEnd);
}

TEST_F(TheoraVideoTest, WithoutCountingTheFileIsNotReadToItsEnd) {
  CountFramesOnOpen = false;
  const std::vector<std::uint8_t> bytes = ogvmaker::MakeOgv(SmallSpec(120));
  ASSERT_GT(bytes.size(), 4u * 4096u);
  StreamCounters counters;
  VideoHandle video = OpenBytes(bytes, &counters);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FrameCount(), -1);
  EXPECT_EQ(video->Duration(), 0.0);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_FALSE(counters.ReachedEnd);
  EXPECT_LT(counters.BytesRead, bytes.size());
}

TEST_F(TheoraVideoTest, AdvanceDecodesOnlyWhenTheNextFrameIsDue) {
  VideoHandle video = Open(SmallSpec());
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.0);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(video->NextFrameTime(), 0.125);
  video->Advance(0.0625);  // still before the due time
  EXPECT_EQ(video->CurrentFrame(), 0);
  video->Advance(0.0625);  // exactly at it: due
  EXPECT_EQ(video->PlayTime(), 0.125);
  EXPECT_EQ(video->CurrentFrame(), 1);
  EXPECT_EQ(video->NextFrameTime(), 0.25);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 1);
}

// At 1.0 s frames 1 to 6 are over; frame 7 ends exactly then and is still accepted.
TEST_F(TheoraVideoTest, AJumpSkipsTheFramesThatAreOver) {
  VideoHandle video = Open(SmallSpec());
  ASSERT_TRUE(video->Loaded());
  video->Advance(1.0);
  EXPECT_EQ(video->CurrentFrame(), 7);
  EXPECT_EQ(video->NextFrameTime(), 1.0);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 7);
  video->Advance(0.0);  // due again at once: equality counts
  EXPECT_EQ(video->CurrentFrame(), 8);
}

// Frame k is shown from k periods to k + 1, so a video of N frames lasts N periods:
// frame 0 is held for one, and the data ends, starting playback over, at N.
TEST_F(TheoraVideoTest, AVideoOfNFramesLoopsInExactlyNPeriods) {
  for (int frames : {1, 2, 12}) {
    SCOPED_TRACE(testing::Message() << frames << " frames");
    VideoHandle video = Open(SmallSpec(frames));
    ASSERT_TRUE(video->Loaded());
    for (int loop = 0; loop < 2; ++loop) {
      EXPECT_EQ(video->CurrentFrame(), 0);
      EXPECT_EQ(video->NextFrameTime(), 0.125);
      double played = 0.0;
      for (int step = 0; step < 4 * frames; ++step) {
        const double due = video->NextFrameTime() - video->PlayTime();
        played += due;
        video->Advance(due);
        if (video->PlayTime() == 0.0) {
          break;
        }
        EXPECT_EQ(video->PlayTime(), static_cast<double>(video->CurrentFrame()) * 0.125);
      }
      EXPECT_EQ(video->PlayTime(), 0.0);
      EXPECT_EQ(played, frames * 0.125);
    }
  }
}

TEST_F(TheoraVideoTest, PlaysEveryFrameInOrderThenLoops) {
  VideoHandle video = Open(SmallSpec(12));
  ASSERT_TRUE(video->Loaded());
  std::vector<std::int64_t> expected(12);
  for (std::int64_t i = 0; i < 12; ++i) {
    expected[static_cast<std::size_t>(i)] = i;
  }
  EXPECT_EQ(FramesOfOneLoop(*video), expected);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
  EXPECT_EQ(FramesOfOneLoop(*video), expected);  // and again after the loop
}

TEST_F(TheoraVideoTest, AnAdvancePastTheEndRestartsAtTheFirstFrame) {
  StreamCounters counters;
  VideoHandle video = Open(SmallSpec(), &counters);
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.5);
  ASSERT_GT(video->CurrentFrame(), 0);
  const int rewindsBefore = counters.Rewinds;
  video->Advance(1000.0);
  EXPECT_EQ(video->PlayTime(), 0.0);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(video->NextFrameTime(), 0.125);
  EXPECT_EQ(counters.Rewinds, rewindsBefore + 1);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
}

TEST_F(TheoraVideoTest, RewindGoesBackToTheFirstFrame) {
  VideoHandle video = Open(SmallSpec());
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.75);
  ASSERT_GT(video->CurrentFrame(), 0);
  video->Rewind();
  EXPECT_EQ(video->PlayTime(), 0.0);
  EXPECT_EQ(video->CurrentFrame(), 0);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 0);
}

TEST_F(TheoraVideoTest, DuplicateFramesNeverBecomeCurrent) {
  OgvParams spec = SmallSpec(12);
  spec.DuplicateFrames = {3, 4, 9};
  VideoHandle video = Open(spec);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FrameCount(), 11);  // duplicates are data packets too
  const std::vector<std::int64_t> expected = {0, 1, 2, 5, 6, 7, 8, 10, 11};
  std::vector<std::int64_t> shown{video->CurrentFrame()};
  std::vector<int> markers{MarkerOfCurrentFrame(*video)};
  while (shown.size() < 20) {
    AdvanceToNextFrame(*video);
    if (video->PlayTime() == 0.0) {
      break;
    }
    shown.push_back(video->CurrentFrame());
    markers.push_back(MarkerOfCurrentFrame(*video));
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(markers, std::vector<int>(expected.begin(), expected.end()));
}

std::vector<int> FrameRun(int First, int Last) {
  std::vector<int> run;
  for (int i = First; i <= Last; ++i) {
    run.push_back(i);
  }
  return run;
}

// A run of duplicate frames keeps its place in time: on ticks of an eighth of a frame, each
// real frame k becomes current exactly at k periods of its loop, the frame before a run
// stays until the run is over, and the loop starts over after the file's full length, also
// when the run reaches the end of the file, and again after that rewind.
TEST_F(TheoraVideoTest, DuplicateFramesHoldTheFrameBeforeThemForTheirTime) {
  struct Case {
    const char* Name;
    int Frames;
    std::vector<int> Duplicates;
  };
  const Case cases[] = {
      {"one duplicate", 12, {5}},
      {"short runs", 12, {3, 4, 9}},
      {"a long run", 48, FrameRun(10, 40)},
      {"a run at the start", 12, FrameRun(1, 6)},
      {"a run at the end", 12, FrameRun(7, 11)},
  };
  constexpr double kTick = 1.0 / 64.0;  // exact in binary, like the period of 1/8 s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OgvParams spec = SmallSpec(c.Frames);
    spec.DuplicateFrames = c.Duplicates;
    VideoHandle video = Open(spec);
    ASSERT_TRUE(video->Loaded());
    std::vector<std::pair<double, std::int64_t>> expected;
    for (int loop = 0; loop < 2; ++loop) {
      for (int frame = 0; frame < c.Frames; ++frame) {
        if (std::find(c.Duplicates.begin(), c.Duplicates.end(), frame) == c.Duplicates.end()) {
          expected.emplace_back((loop * c.Frames + frame) * 0.125, frame);
        }
      }
    }
    std::vector<std::pair<double, std::int64_t>> shown{{0.0, video->CurrentFrame()}};
    std::vector<int> markers{MarkerOfCurrentFrame(*video)};
    const int ticks = 2 * c.Frames * 8;
    for (int tick = 1; tick < ticks; ++tick) {
      const std::int64_t before = video->CurrentFrame();
      video->Advance(kTick);
      if (video->CurrentFrame() != before) {
        shown.emplace_back(tick * kTick, video->CurrentFrame());
        markers.push_back(MarkerOfCurrentFrame(*video));
      }
    }
    EXPECT_EQ(shown, expected);
    std::vector<int> expectedMarkers;
    for (const auto& [time, frame] : expected) {
      expectedMarkers.push_back(static_cast<int>(frame));
    }
    EXPECT_EQ(markers, expectedMarkers);
  }
}

// Stepping from one due time to the next lands on a new picture every time: the frame
// before a run is due to end when the run ends.
TEST_F(TheoraVideoTest, AFrameBeforeARunIsDueWhenTheRunEnds) {
  OgvParams spec = SmallSpec(12);
  spec.DuplicateFrames = FrameRun(3, 6);
  VideoHandle video = Open(spec);
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.3);  // within frame 2
  EXPECT_EQ(video->CurrentFrame(), 2);
  EXPECT_EQ(video->NextFrameTime(), 7 * 0.125);
  AdvanceToNextFrame(*video);
  EXPECT_EQ(video->CurrentFrame(), 7);
  EXPECT_EQ(video->PlayTime(), 7 * 0.125);
}

// A jump that lands inside a run shows the frame the run repeats, though that frame itself
// was already over and passed by; it stays until the run ends.
TEST_F(TheoraVideoTest, AJumpIntoARunShowsTheFrameItRepeats) {
  OgvParams spec = SmallSpec(12);
  spec.DuplicateFrames = FrameRun(5, 8);
  VideoHandle video = Open(spec);
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.8);  // 6.4 periods: frames 1 to 4 are over, the run lasts to 9 periods
  EXPECT_EQ(video->CurrentFrame(), 4);
  EXPECT_EQ(MarkerOfCurrentFrame(*video), 4);
  EXPECT_EQ(video->NextFrameTime(), 9 * 0.125);
  AdvanceToNextFrame(*video);
  EXPECT_EQ(video->CurrentFrame(), 9);
}

// The first stream-start page belongs to another stream; its pages run through the file.
TEST_F(TheoraVideoTest, AnotherStreamFirstIsIgnored) {
  OgvParams spec = SmallSpec(10);
  spec.StreamBefore = true;
  VideoHandle video = Open(spec);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FrameCount(), 9);
  std::vector<std::int64_t> expected(10);
  for (std::int64_t i = 0; i < 10; ++i) {
    expected[static_cast<std::size_t>(i)] = i;
  }
  EXPECT_EQ(FramesOfOneLoop(*video), expected);
}

// Of a file with a second Theora stream beside the first, or of a chained file (a second
// link whose stream starts after the first one ended), only the first stream plays.
TEST_F(TheoraVideoTest, OfTwoTheoraStreamsTheFirstPlays) {
  OgvParams second = SmallSpec(6);
  second.SecondTheora = true;
  OgvParams chained = SmallSpec(5);
  chained.Chained = true;
  for (const OgvParams& spec : {second, chained}) {
    SCOPED_TRACE(spec.Chained ? "chained" : "second stream");
    VideoHandle video = Open(spec);
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->FrameCount(), spec.Frames - 1);
    for (int frame = 0; frame < spec.Frames; ++frame) {
      EXPECT_EQ(video->CurrentFrame(), frame);
      EXPECT_EQ(MarkerOfCurrentFrame(*video), frame);  // the other stream would read 1000 + frame
      AdvanceToNextFrame(*video);
    }
    EXPECT_EQ(video->PlayTime(), 0.0);  // looped after the first stream's last frame
    EXPECT_EQ(video->CurrentFrame(), 0);
  }
}

TEST_F(TheoraVideoTest, SizeIsTheEncodedFrameNotThePictureRegion) {
  struct Case {
    std::uint32_t FrameWidth, FrameHeight, PicX, PicY, PicWidth, PicHeight;
  };
  const Case cases[] = {
      {64, 48, 0, 0, 0, 0},
      {96, 64, 4, 6, 70, 40},
      {80, 32, 0, 0, 66, 18},
      {176, 144, 1, 1, 174, 142},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.FrameWidth << "x" << c.FrameHeight << " picture " << c.PicWidth << "x"
                                    << c.PicHeight);
    OgvParams spec = SmallSpec(3);
    spec.FrameWidth = c.FrameWidth;
    spec.FrameHeight = c.FrameHeight;
    spec.PicX = c.PicX;
    spec.PicY = c.PicY;
    spec.PicWidth = c.PicWidth;
    spec.PicHeight = c.PicHeight;
    VideoHandle video = Open(spec);
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->Width(), static_cast<std::int32_t>(c.FrameWidth));
    EXPECT_EQ(video->Height(), static_cast<std::int32_t>(c.FrameHeight));
    if (c.PicHeight == 0 || c.PicHeight >= 16) {
      EXPECT_EQ(MarkerOfCurrentFrame(*video, static_cast<int>(c.PicX), static_cast<int>(c.PicY)), 0);
    }
  }
}

TEST_F(TheoraVideoTest, EveryPixelFormatPlays) {
  for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
    SCOPED_TRACE(static_cast<int>(format));
    OgvParams spec = SmallSpec(4);
    spec.PixelFormat = format;
    VideoHandle video = Open(spec);
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->PixelFormat(), format);
    EXPECT_EQ(FramesOfOneLoop(*video), (std::vector<std::int64_t>{0, 1, 2, 3}));
    AdvanceToNextFrame(*video);
    EXPECT_EQ(MarkerOfCurrentFrame(*video), static_cast<int>(video->CurrentFrame()));
  }
}

TEST_F(TheoraVideoTest, ConversionFillsTheBuffer) {
  VideoHandle video = Open(SmallSpec(2));
  ASSERT_TRUE(video->Loaded());
  const std::size_t size =
      static_cast<std::size_t>(video->Width()) * 3 * static_cast<std::size_t>(video->Height());
  const std::vector<std::uint8_t> before(video->RGBBuffer(), video->RGBBuffer() + size);
  EXPECT_EQ(before, std::vector<std::uint8_t>(size, 0));  // never uninitialised
  video->ConvertFrame();
  const std::vector<std::uint8_t> after(video->RGBBuffer(), video->RGBBuffer() + size);
  EXPECT_NE(after, before);
}

// Headers but no data packet: no packet ever decodes to a frame. The pass from the first
// byte at the open finds none, and after it the video reads nothing more.
TEST_F(TheoraVideoTest, AStreamWithoutFramesStopsReadingAfterOnePassAndKeepsNoFrame) {
  OgvParams spec = SmallSpec();
  spec.HeadersOnly = true;
  StreamCounters counters;
  VideoHandle video = Open(spec, &counters);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->FrameCount(), -1);
  EXPECT_EQ(video->Duration(), 0.0);
  EXPECT_FALSE(std::signbit(video->Duration()));
  EXPECT_EQ(video->CurrentFrame(), -1);
  EXPECT_EQ(counters.Rewinds, 2);  // counting, then the rewind that looks for the first frame
  const std::size_t readAtOpen = counters.BytesRead;
  for (int call = 1; call <= 3; ++call) {
    video->Advance(1.0);
    EXPECT_EQ(counters.Rewinds, 2);
    EXPECT_EQ(counters.BytesRead, readAtOpen);
    EXPECT_EQ(video->CurrentFrame(), -1);
  }
  video->Rewind();  // asked for: one more pass
  EXPECT_EQ(counters.Rewinds, 3);
  EXPECT_EQ(video->CurrentFrame(), -1);
  // No decoded planes: the buffer keeps its zeros.
  video->ConvertFrame();
  const std::size_t size = 64u * 3u * 48u;
  EXPECT_EQ(std::vector<std::uint8_t>(video->RGBBuffer(), video->RGBBuffer() + size),
            std::vector<std::uint8_t>(size, 0));
}

// Every data packet flagged as a header packet, which the decoder refuses as a frame.
std::vector<std::uint8_t> WithDataPacketsFlaggedAsHeaders(std::vector<std::uint8_t> Bytes) {
  for (const OggPage& page : ReadOgg(Bytes).Pages) {
    if (page.TheoraStream && page.TheoraPacketsDone > 3) {
      Bytes[page.Offset + page.HeaderLength] |= 0x80;
      FixPageChecksum(Bytes, page);
    }
  }
  return Bytes;
}

// A large file whose data packets never decode to a frame costs one pass from the start,
// not one per tick.
TEST_F(TheoraVideoTest, AStreamWhoseDataNeverDecodesReadsNothingPerAdvance) {
  const std::vector<std::uint8_t> bytes = WithDataPacketsFlaggedAsHeaders(ogvmaker::MakeOgv(SmallSpec(300)));
  ASSERT_GT(bytes.size(), 8u * 4096u);
  StreamCounters counters;
  VideoHandle video = OpenBytes(bytes, &counters);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->CurrentFrame(), -1);
  const std::size_t readAtOpen = counters.BytesRead;
  for (int tick = 0; tick < 10; ++tick) {
    video->Advance(0.05);
    EXPECT_EQ(counters.BytesRead, readAtOpen) << "tick " << tick;
  }
  EXPECT_EQ(video->CurrentFrame(), -1);
}

TEST_F(TheoraVideoTest, FrameRatesAtTheLimitsStayFinite) {
  struct Case {
    std::uint32_t Numerator, Denominator;
    bool Loaded;
  };
  const Case cases[] = {
      {0, 1, false},          {1, 0, false},          {0, 0, false},  // the header parser refuses these
      {0xFFFFFFFFu, 1, true}, {1, 0xFFFFFFFFu, true}, {0xFFFFFFFFu, 0xFFFFFFFFu, true},
      {30000, 1001, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Numerator << "/" << c.Denominator);
    OgvParams spec = SmallSpec(4);
    spec.FpsNumerator = c.Numerator;
    spec.FpsDenominator = c.Denominator;
    VideoHandle video = Open(spec);
    ASSERT_EQ(video->Loaded(), c.Loaded);
    if (!c.Loaded) {
      EXPECT_TRUE(VideoManager->Videos().empty());
      continue;
    }
    EXPECT_EQ(video->FrameRate(), static_cast<double>(c.Numerator) / c.Denominator);
    EXPECT_TRUE(std::isfinite(video->FrameRate()) && video->FrameRate() > 0.0);
    EXPECT_TRUE(std::isfinite(video->FrameDuration()));
    EXPECT_TRUE(std::isfinite(video->Duration()));
    EXPECT_EQ(video->CurrentFrame(), 0);
    AdvanceToNextFrame(*video);
    EXPECT_EQ(video->CurrentFrame(), 1);
  }
}

TEST_F(TheoraVideoTest, OpeningFromAFileClosesItOnDestruction) {
  TempFolder folder;
  const std::string path = folder.File("clip.ogv");
  ogvmaker::WriteOgv(path, SmallSpec());
  const int descriptors = OpenDescriptorCount();
  {
    VideoHandle video(new TVOK_TheoraVideo(path));
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->FileName(), path);
    EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_TRUE(VideoManager->Videos().empty());
}

TEST_F(TheoraVideoTest, AFileThatCannotBeOpenedLeavesNoObject) {
  TempFolder folder;
  for (const std::string& path : {folder.File("missing.ogv"), folder.Path().string()}) {
    try {
      VideoHandle video(new TVOK_TheoraVideo(path));
      ADD_FAILURE() << "opened " << path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
    }
  }
  EXPECT_TRUE(VideoManager->Videos().empty());
}

TEST_F(TheoraVideoTest, WithoutAManagerNothingOpens) {
  VideoManager.reset();
  VideoHandle video = Open(SmallSpec());
  EXPECT_FALSE(video->Loaded());
  EXPECT_EQ(video->Width(), 0);
}

}  // namespace
}  // namespace VOK_Tests
