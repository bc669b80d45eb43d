// SPDX-License-Identifier: BSD-3-Clause
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "VideoFixture.h"
#include "tests/support/VideoChecks.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

using ogvmaker::OgvParams;

using BrokenFileTest = VideoTest;

// Files cut off at any length: tests/hostile/HostileFileTests.cpp.

TEST_F(BrokenFileTest, WithoutATheoraStreamTheFileIsReadToItsEndAndRefused) {
  OgvParams spec = SmallSpec(200);
  spec.StreamBefore = true;
  const std::vector<std::uint8_t> full = ogvmaker::MakeOgv(spec);
  const std::vector<OggPage> pages = ReadOgg(full).Pages;
  int theoraSerial = 0;
  for (const OggPage& page : pages) {
    if (page.TheoraStream) {
      theoraSerial = page.Serial;
    }
  }
  const std::vector<std::uint8_t> other = WithoutStream(full, theoraSerial);
  ASSERT_LT(other.size(), full.size());
  ASSERT_GT(other.size(), 2u * 4096u);  // several reads
  StreamCounters counters;
  VideoHandle video = OpenBytes(other, &counters);
  ExpectRefused(*video);
  EXPECT_TRUE(counters.ReachedEnd);
  EXPECT_EQ(counters.BytesRead, other.size());
  PlayAWhile(*video);  // a refused video does nothing
  EXPECT_EQ(video->PlayTime(), 0.0);
}

TEST_F(BrokenFileTest, DataThatIsNotOggIsRefused) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(20000);
  for (std::uint8_t& byte : noise) {
    byte = static_cast<std::uint8_t>(random());
  }
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {'O', 'g', 'g', 'S'},
      noise,
      std::vector<std::uint8_t>(9000, 0),
  };
  for (const std::vector<std::uint8_t>& input : inputs) {
    SCOPED_TRACE(input.size());
    StreamCounters counters;
    VideoHandle video = OpenBytes(input, &counters);
    ExpectRefused(*video);
    EXPECT_EQ(counters.BytesRead, input.size());
  }
}

// Frame sizes whose RGB buffer would not fit a signed 32-bit size.
TEST_F(BrokenFileTest, OversizedFramesAreRefusedBeforeAnythingIsAllocated) {
  const std::uint32_t sizes[][2] = {{0xFFFF0, 0xFFFF0}, {26768, 26768}, {0xFFFF0, 752}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    OgvParams spec = SmallSpec(3);
    spec.HeaderFrameWidth = size[0];
    spec.HeaderFrameHeight = size[1];
    VideoHandle video = Open(spec);
    ExpectRefused(*video);
  }
}

// A colour space that the header parser takes but the decoder cannot be set up for: the
// video is refused at the open, before the file is read on to count its frames.
TEST_F(BrokenFileTest, AHeaderTheDecoderCannotBeSetUpForIsRefused) {
  constexpr std::size_t kColourSpaceOffset = 36;  // in the identification header
  std::vector<std::uint8_t> bytes = ogvmaker::MakeOgv(SmallSpec(200));
  const OggPage identification = ReadOgg(bytes).Pages.front();
  bytes[identification.Offset + identification.HeaderLength + kColourSpaceOffset] = 7;
  FixPageChecksum(bytes, identification);
  StreamCounters counters;
  VideoHandle video = OpenBytes(bytes, &counters);
  ExpectRefused(*video);
  EXPECT_LT(counters.BytesRead, bytes.size());
  PlayAWhile(*video);
  EXPECT_EQ(counters.Rewinds, 0);
}

// The header announces a larger frame than the data was encoded at.
TEST_F(BrokenFileTest, DataThatDoesNotMatchTheHeaderStillPlaysSafely) {
  OgvParams spec = SmallSpec(6);
  spec.HeaderFrameWidth = 320;
  spec.HeaderFrameHeight = 240;
  VideoHandle video = Open(spec);
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->Width(), 320);
  PlayAWhile(*video);
}

// Damaged pages: with a wrong checksum the page is dropped, a gap in the
// packets; with a right one the decoder gets damaged data.
TEST_F(BrokenFileTest, DamagedPagesAreSkippedOrDecodedWithoutHarm) {
  const std::vector<std::uint8_t> clean = ogvmaker::MakeOgv(SmallSpec(8));
  const std::vector<OggPage> pages = ReadOgg(clean).Pages;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const OggPage& page = pages[index];
    for (bool fixChecksum : {false, true}) {
      SCOPED_TRACE(testing::Message() << "page " << index << (fixChecksum ? " checksum fixed" : ""));
      std::vector<std::uint8_t> bytes = clean;
      const std::size_t bodyLength = page.End - page.Offset - page.HeaderLength;
      for (std::size_t i = 0; i < bodyLength; i += 3) {
        bytes[page.Offset + page.HeaderLength + i] ^= 0x5A;
      }
      if (fixChecksum) {
        FixPageChecksum(bytes, page);
      }
      VideoHandle video = OpenBytes(bytes);
      if (index < 3) {
        // A header page: a dropped or damaged header refuses the file.
        ExpectRefused(*video);
        continue;
      }
      ASSERT_TRUE(video->Loaded());
      if (!fixChecksum) {
        EXPECT_EQ(video->FrameCount(), 8 - 2);  // one packet fewer
      }
      PlayAWhile(*video);
    }
  }
}

}  // namespace

namespace {

class ThrowingStream final : public TVOK_ByteStream {
public:
  explicit ThrowingStream(std::vector<std::uint8_t> Bytes) : FInner(MakeMemoryStream(std::move(Bytes))) {}
  std::size_t Read(void* Buffer, std::size_t Count) override {
    if (++FReads > 2) {
      throw std::runtime_error("device gone");
    }
    return FInner->Read(Buffer, Count);
  }
  void Rewind() override { FInner->Rewind(); }

private:
  std::unique_ptr<TVOK_ByteStream> FInner;
  int FReads = 0;
};

// A stream that throws part-way through the open: the error reaches the caller
// and the library state goes with the half-built object (the leak checkers see it).
TEST_F(BrokenFileTest, AStreamThatThrowsLeavesNothingBehind) {
  auto stream = std::make_unique<ThrowingStream>(ogvmaker::MakeOgv(SmallSpec(60)));
  EXPECT_THROW(TVOK_TheoraVideo("memory.ogv", std::move(stream)), std::runtime_error);
  EXPECT_TRUE(VideoManager->Videos().empty());
}

// Reads normally, except that the first read after Armed is set throws (and clears it).
class StreamThatFailsOnce final : public TVOK_ByteStream {
public:
  StreamThatFailsOnce(std::vector<std::uint8_t> Bytes, bool& Armed)
      : FInner(MakeMemoryStream(std::move(Bytes))), FArmed(Armed) {}
  std::size_t Read(void* Buffer, std::size_t Count) override {
    if (FArmed) {
      FArmed = false;
      throw std::runtime_error("read error");
    }
    return FInner->Read(Buffer, Count);
  }
  void Rewind() override { FInner->Rewind(); }

private:
  std::unique_ptr<TVOK_ByteStream> FInner;
  bool& FArmed;
};

// A read that throws in the middle of a rewind leaves the video able to loop again.
TEST_F(BrokenFileTest, AStreamThatThrowsDuringARewindStillLoopsAfterwards) {
  bool armed = false;
  VideoHandle video(new TVOK_TheoraVideo(
      "memory.ogv", std::make_unique<StreamThatFailsOnce>(ogvmaker::MakeOgv(SmallSpec(6)), armed)));
  ASSERT_TRUE(video->Loaded());
  video->Advance(0.25);
  armed = true;
  EXPECT_THROW(video->Rewind(), std::runtime_error);
  video->Advance(0.0);  // the read works again: the first frame is decoded
  ASSERT_EQ(video->CurrentFrame(), 0);
  int steps = 0;
  do {
    AdvanceToNextFrame(*video);
    ++steps;
  } while (video->PlayTime() != 0.0 && steps < 20);
  EXPECT_EQ(steps, 6);  // frames 1 to 5, then the end of the data starts playback over
  EXPECT_EQ(video->PlayTime(), 0.0);
  EXPECT_EQ(video->CurrentFrame(), 0);
}

}  // namespace
}  // namespace VOK_Tests
