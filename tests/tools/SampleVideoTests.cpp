// SPDX-License-Identifier: BSD-3-Clause
// The committed sample video: its format, the player's view of its length, the binary
// frame-number strip read back from decoded frames, the seamless loop, and that the tool
// reproduces it byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "tests/support/Bytes.h"
#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tools/sample/SampleVideo.h"
#include "video/VOK_ReferenceHolder.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace VOK_Tests {
namespace {

const std::string kSamplePath = std::string(VISTREL_SOURCE_DIR) + "/videos/Vistrel.ogv";

// The packets of the file's first logical stream, in order.
std::vector<OggPacket> FirstStreamPackets(const Bytes& File) {
  const OggFile ogg = ReadOgg(File);
  return ogg.Pages.empty() ? std::vector<OggPacket>{} : ogg.Packets.at(ogg.Pages.front().Serial);
}

class SampleFile : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    FBytes = ReadBytes(kSamplePath);
    FPackets = FirstStreamPackets(FBytes);
  }

  void SetUp() override {
    ASSERT_GT(FPackets.size(), 3u);
    th_info_init(&FInfo);
    th_comment_init(&FComment);
    for (int i = 0; i < 3; ++i) {
      ogg_packet op = AsOggPacket(FPackets[static_cast<std::size_t>(i)], i);
      ASSERT_GT(th_decode_headerin(&FInfo, &FComment, &FSetup, &op), 0) << "header " << i;
    }
  }

  void TearDown() override {
    th_setup_free(FSetup);
    th_comment_clear(&FComment);
    th_info_clear(&FInfo);
  }

  static std::size_t DataPackets() { return FPackets.size() - 3; }
  static OggPacket& DataPacket(int Frame) { return FPackets[static_cast<std::size_t>(Frame) + 3]; }

  // Decodes frames from keyframe First on and hands each frame's luma plane to Check
  // with its frame number, up to and including frame Last.
  template <typename FrameCheck>
  void DecodeFrames(int First, int Last, const FrameCheck& Check) {
    ASSERT_EQ(th_packet_iskeyframe(&AsOggPacketFor(First)), 1) << "frame " << First << " is no keyframe";
    th_dec_ctx* decoder = th_decode_alloc(&FInfo, FSetup);
    ASSERT_NE(decoder, nullptr);
    for (int frame = First; frame <= Last; ++frame) {
      ogg_packet op = AsOggPacketFor(frame);
      ogg_int64_t granule = -1;
      ASSERT_EQ(th_decode_packetin(decoder, &op, &granule), 0) << "frame " << frame;
      th_ycbcr_buffer planes;
      ASSERT_EQ(th_decode_ycbcr_out(decoder, planes), 0);
      Check(frame, planes[0]);
    }
    th_decode_free(decoder);
  }

  ogg_packet& AsOggPacketFor(int Frame) {
    FPacket = AsOggPacket(DataPacket(Frame), Frame + 3);
    return FPacket;
  }

  static Bytes FBytes;
  static std::vector<OggPacket> FPackets;
  th_info FInfo{};
  th_comment FComment{};
  th_setup_info* FSetup = nullptr;
  ogg_packet FPacket{};
};

Bytes SampleFile::FBytes;
std::vector<OggPacket> SampleFile::FPackets;

// The strip as stored: the upright picture's top row is the stored left column, read from
// the bottom up, so bit 15 (most significant) is the bottom 16 x 16 square of that column.
// Each square's centre must be clearly black or white. Returns -1 when a square is neither.
int ReadStoredStrip(const th_img_plane& Luma) {
  int value = 0;
  for (int bit = 0; bit < 16; ++bit) {
    const int row = Luma.height - 16 * bit - 8;
    const int sample = Luma.data[static_cast<std::ptrdiff_t>(row) * Luma.stride + 8];
    if (sample >= 200) {
      value |= 1 << (15 - bit);
    } else if (sample > 48) {
      return -1;
    }
  }
  return value;
}

TEST_F(SampleFile, IsASquareTheoraStreamOfThreeHundredFramesAtTheNtscRate) {
  EXPECT_GE(FBytes.size(), 300u * 1024u);
  EXPECT_LE(FBytes.size(), 2u * 1024u * 1024u);
  EXPECT_EQ(FInfo.frame_width, 480u);
  EXPECT_EQ(FInfo.frame_height, 480u);
  EXPECT_EQ(FInfo.pic_width, 480u);
  EXPECT_EQ(FInfo.pic_height, 480u);
  EXPECT_EQ(FInfo.pic_x, 0u);
  EXPECT_EQ(FInfo.pic_y, 0u);
  EXPECT_EQ(FInfo.fps_numerator, 30000u);
  EXPECT_EQ(FInfo.fps_denominator, 1001u);
  EXPECT_EQ(FInfo.pixel_fmt, TH_PF_420);
  ASSERT_EQ(DataPackets(), 300u);
  // No zero-length (repeated-frame) packets: every frame is drawn anew.
  for (int frame = 0; frame < 300; ++frame) {
    EXPECT_FALSE(DataPacket(frame).Bytes.empty()) << frame;
  }
}

TEST_F(SampleFile, StripTellsTheFrameNumber) {
  // Frames after each keyframe, including a carry into the top bits past frame 255.
  const std::map<int, int> ranges = {{0, 5}, {150, 153}};
  for (const auto& [first, last] : ranges) {
    DecodeFrames(first, last,
                 [](int Frame, const th_img_plane& Luma) { EXPECT_EQ(ReadStoredStrip(Luma), Frame); });
  }
}

TEST_F(SampleFile, ExhaustiveStripTellsEveryFrameNumber) {
  DecodeFrames(0, 299, [](int Frame, const th_img_plane& Luma) { EXPECT_EQ(ReadStoredStrip(Luma), Frame); });
}

TEST(SampleFileInThePlayer, LastsTwoHundredAndNinetyNineFramePeriods) {
  VOK_Utils_Initialization();
  VOK_TheoraVideo_Initialization();
  VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
  CountFramesOnOpen = true;
  {
    const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(kSamplePath));
    ASSERT_TRUE(video->Loaded());
    EXPECT_EQ(video->Width(), 480);
    EXPECT_EQ(video->Height(), 480);
    EXPECT_EQ(video->FrameRate(), 30000.0 / 1001.0);
    EXPECT_EQ(video->FrameCount(), 299);
    EXPECT_EQ(video->Duration(), 299.0 / (30000.0 / 1001.0));
    EXPECT_EQ(video->CurrentFrame(), 0);
  }
  VOK_TheoraVideo_Finalization();
  VOK_Utils_Finalization();
}

TEST(SampleDrawing, TurnPutsTheUprightTopRowDownTheStoredLeftColumn) {
  pictures::Canvas upright(3, 2, pictures::Opaque(0, 0, 0));
  upright.At(0, 0) = pictures::Opaque(1, 0, 0);  // top left
  upright.At(2, 0) = pictures::Opaque(2, 0, 0);  // top right
  upright.At(2, 1) = pictures::Opaque(3, 0, 0);  // bottom right
  const pictures::Canvas stored = sample::TurnCounterClockwise(upright);
  ASSERT_EQ(stored.Width(), 2);
  ASSERT_EQ(stored.Height(), 3);
  EXPECT_EQ(stored.At(0, 2).R, 1);  // shown at the top left once turned clockwise
  EXPECT_EQ(stored.At(0, 0).R, 2);
  EXPECT_EQ(stored.At(1, 0).R, 3);
}

TEST(SampleDrawing, LoopsWithoutAJump) {
  // Frame kFrames is where the loop lands: apart from the number it shows (the strip and
  // the counter), it must match frame 0 up to a stray edge sample.
  const pictures::Canvas first = sample::DrawUprightFrame(0);
  const pictures::Canvas wrapped = sample::DrawUprightFrame(sample::kFrames);
  const pictures::Canvas next = sample::DrawUprightFrame(1);
  const auto jumps = [&](const pictures::Canvas& Other) {
    int count = 0;
    for (int y = sample::kStripCell; y < sample::kSide; ++y) {
      for (int x = 0; x < sample::kSide; ++x) {
        if (y >= 440 && x < 200) {
          continue;  // the frame counter
        }
        const pictures::Rgba& a = first.At(x, y);
        const pictures::Rgba& b = Other.At(x, y);
        if (std::abs(a.R - b.R) > 32 || std::abs(a.G - b.G) > 32 || std::abs(a.B - b.B) > 32) {
          ++count;
        }
      }
    }
    return count;
  };
  EXPECT_EQ(jumps(wrapped), 0);
  EXPECT_GT(jumps(next), 0) << "frame 1 should differ from frame 0: the scene moves";
}

TEST(SampleDrawing, ExhaustiveToolReproducesTheCommittedFile) {
#ifdef _WIN32
  // The sample is made on Linux; the Windows build of the tool makes a file of another
  // size (the test-file maker's files, by contrast, come out byte for byte the same).
  GTEST_SKIP() << "the committed sample is reproduced by the Linux build";
#endif
  const Bytes committed = ReadBytes(kSamplePath);
  const Bytes made = sample::MakeSampleVideo();
  EXPECT_EQ(made.size(), committed.size());
  EXPECT_TRUE(made == committed) << "run vistrel-mksample to remake videos/Vistrel.ogv";
}

}  // namespace
}  // namespace VOK_Tests
