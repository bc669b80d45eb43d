// SPDX-License-Identifier: BSD-3-Clause
// The committed sample video: its format, the player's view of its length, every decoded
// frame against the drawing it was made from (which also tells which frame a picture is),
// the seamless loop, and the tool, which makes those pictures with any release's encoder and
// the committed bytes with the encoder that made them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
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

// The encoder's error at the sample's quality, as the peak signal-to-noise ratio of a decoded
// frame against its drawing over all three planes. Every frame clears it with room with
// libtheora 1.1's encoder and 1.2's (their worst frames: 38.4 and 37.2 dB), while no frame
// comes nearer than 32.2 dB to the drawing of the frame before or after it.
constexpr double kEncoderPsnr = 35.0;

// A Theora stream read by libogg and decoded by libtheora alone, independently of the
// player: the first logical stream's packets, its three headers, its frames in order.
class DecodedSample {
public:
  explicit DecodedSample(const Bytes& File) {
    const OggFile ogg = ReadOgg(File);
    if (!ogg.Pages.empty()) {
      FPackets = ogg.Packets.at(ogg.Pages.front().Serial);
    }
    th_info_init(&FInfo);
    th_comment_init(&FComment);
    for (std::size_t i = 0; i < 3 && i < FPackets.size(); ++i) {
      ogg_packet op = AsOggPacket(FPackets[i], static_cast<long long>(i));
      if (th_decode_headerin(&FInfo, &FComment, &FSetup, &op) <= 0) {
        return;
      }
      ++FHeaders;
    }
  }
  ~DecodedSample() {
    th_setup_free(FSetup);
    th_comment_clear(&FComment);
    th_info_clear(&FInfo);
  }
  DecodedSample(const DecodedSample&) = delete;
  DecodedSample& operator=(const DecodedSample&) = delete;

  bool HeadersDecoded() const { return FHeaders == 3; }
  const th_info& Info() const { return FInfo; }
  std::string Vendor() const { return FComment.vendor != nullptr ? FComment.vendor : ""; }
  std::size_t DataPackets() const { return FPackets.size() < 3 ? 0 : FPackets.size() - 3; }
  const OggPacket& DataPacket(int Frame) const { return FPackets.at(static_cast<std::size_t>(Frame) + 3); }

  // Decodes frames from keyframe First on and hands each frame's planes to Check with its
  // frame number, up to and including frame Last.
  template <typename FrameCheck>
  void DecodeFrames(int First, int Last, const FrameCheck& Check) const {
    ASSERT_TRUE(HeadersDecoded());
    ogg_packet first = AsDataPacket(First);
    ASSERT_EQ(th_packet_iskeyframe(&first), 1) << "frame " << First << " is no keyframe";
    const std::unique_ptr<th_dec_ctx, void (*)(th_dec_ctx*)> decoder(th_decode_alloc(&FInfo, FSetup),
                                                                     th_decode_free);
    ASSERT_NE(decoder, nullptr);
    for (int frame = First; frame <= Last; ++frame) {
      const ogg_packet op = AsDataPacket(frame);
      ogg_int64_t granule = -1;
      ASSERT_EQ(th_decode_packetin(decoder.get(), &op, &granule), 0) << "frame " << frame;
      th_ycbcr_buffer planes;
      ASSERT_EQ(th_decode_ycbcr_out(decoder.get(), planes), 0);
      Check(frame, planes);
    }
  }

private:
  ogg_packet AsDataPacket(int Frame) const { return AsOggPacket(DataPacket(Frame), Frame + 3); }

  std::vector<OggPacket> FPackets;
  th_info FInfo{};
  th_comment FComment{};
  th_setup_info* FSetup = nullptr;
  int FHeaders = 0;
};

// What the encoder was given for each frame, drawn once as the checks come to it; the
// drawings of frames the checks have left behind are dropped.
class Drawings {
public:
  const sample::Planes& Of(int Frame) {
    const int frame = (Frame % sample::kFrames + sample::kFrames) % sample::kFrames;
    std::erase_if(FDrawn, [frame](const auto& Entry) { return Entry.first < frame - 2; });
    auto found = FDrawn.find(frame);
    if (found == FDrawn.end()) {
      found = FDrawn.emplace(frame, sample::EncoderInput(frame)).first;
    }
    return found->second;
  }

private:
  std::map<int, sample::Planes> FDrawn;
};

// Over the three planes; infinite where they are the same.
double Psnr(const th_ycbcr_buffer& Decoded, const sample::Planes& Drawn) {
  const std::vector<std::uint8_t>* drawn[3] = {&Drawn.Y, &Drawn.Cb, &Drawn.Cr};
  std::int64_t squares = 0;
  std::int64_t samples = 0;
  for (int p = 0; p < 3; ++p) {
    const th_img_plane& plane = Decoded[p];
    const std::vector<std::uint8_t>& picture = *drawn[p];
    if (picture.size() != static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height)) {
      ADD_FAILURE() << "plane " << p << " is " << plane.width << " x " << plane.height;
      return 0.0;
    }
    for (int y = 0; y < plane.height; ++y) {
      const unsigned char* row = plane.data + static_cast<std::ptrdiff_t>(y) * plane.stride;
      for (int x = 0; x < plane.width; ++x) {
        const int difference = row[x] - picture[static_cast<std::size_t>(y) * plane.width + x];
        squares += difference * difference;
      }
    }
    samples += static_cast<std::int64_t>(plane.width) * plane.height;
  }
  if (squares == 0) {
    return std::numeric_limits<double>::infinity();
  }
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / static_cast<double>(squares));
}

// The picture is frame Frame's drawing within the encoder's error, and nearer to it than
// to the drawings of the frames before and after: the picture alone tells which frame it is.
void ExpectShowsFrame(int Frame, const th_ycbcr_buffer& Decoded, Drawings& Drawn) {
  const double own = Psnr(Decoded, Drawn.Of(Frame));
  EXPECT_GE(own, kEncoderPsnr) << "frame " << Frame;
  for (const int other : {Frame - 1, Frame + 1}) {
    EXPECT_LT(Psnr(Decoded, Drawn.Of(other)), own) << "frame " << Frame << " is nearer the drawing of " << other;
  }
}

class SampleFileTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { FSample = std::make_unique<DecodedSample>(ReadBytes(kSamplePath)); }
  static void TearDownTestSuite() { FSample.reset(); }
  void SetUp() override { ASSERT_TRUE(FSample->HeadersDecoded()); }

  static std::unique_ptr<DecodedSample> FSample;
};

std::unique_ptr<DecodedSample> SampleFileTest::FSample;

TEST_F(SampleFileTest, IsASquareTheoraStreamOfThreeHundredFramesAtTheNtscRate) {
  const std::size_t size = ReadBytes(kSamplePath).size();
  EXPECT_GE(size, 300u * 1024u);
  EXPECT_LE(size, 2u * 1024u * 1024u);
  const th_info& info = FSample->Info();
  EXPECT_EQ(info.frame_width, 480u);
  EXPECT_EQ(info.frame_height, 480u);
  EXPECT_EQ(info.pic_width, 480u);
  EXPECT_EQ(info.pic_height, 480u);
  EXPECT_EQ(info.pic_x, 0u);
  EXPECT_EQ(info.pic_y, 0u);
  EXPECT_EQ(info.fps_numerator, 30000u);
  EXPECT_EQ(info.fps_denominator, 1001u);
  EXPECT_EQ(info.pixel_fmt, TH_PF_420);
  ASSERT_EQ(FSample->DataPackets(), 300u);
  // No zero-length (repeated-frame) packets: every frame is drawn anew.
  for (int frame = 0; frame < 300; ++frame) {
    EXPECT_FALSE(FSample->DataPacket(frame).Bytes.empty()) << frame;
  }
}

TEST_F(SampleFileTest, FramesAfterEachKeyframeShowTheirDrawings) {
  const std::map<int, int> ranges = {{0, 5}, {150, 153}};
  Drawings drawn;
  for (const auto& [first, last] : ranges) {
    FSample->DecodeFrames(
        first, last, [&](int Frame, const th_ycbcr_buffer& Planes) { ExpectShowsFrame(Frame, Planes, drawn); });
  }
}

TEST_F(SampleFileTest, ExhaustiveEveryFrameShowsItsDrawing) {
  Drawings drawn;
  FSample->DecodeFrames(0, 299,
                        [&](int Frame, const th_ycbcr_buffer& Planes) { ExpectShowsFrame(Frame, Planes, drawn); });
}

class SampleFileInThePlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    VOK_Utils_Initialization();
    VOK_TheoraVideo_Initialization();
    VideoManager = std::make_unique<TVOK_TheoraVideoManager>();
    CountFramesOnOpen = true;
  }
  void TearDown() override {
    VideoManager.reset();
    CountFramesOnOpen = false;
    VOK_TheoraVideo_Finalization();
    VOK_Utils_Finalization();
  }
};

TEST_F(SampleFileInThePlayerTest, LastsTwoHundredAndNinetyNineFramePeriods) {
  const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(kSamplePath));
  ASSERT_TRUE(video->Loaded());
  EXPECT_EQ(video->Width(), 480);
  EXPECT_EQ(video->Height(), 480);
  EXPECT_EQ(video->FrameRate(), 30000.0 / 1001.0);
  EXPECT_EQ(video->FrameCount(), 299);
  EXPECT_EQ(video->Duration(), 299.0 / (30000.0 / 1001.0));
  EXPECT_EQ(video->CurrentFrame(), 0);
}

// Played from the open through the loop back to its first frame, each frame the player calls
// current is the picture drawn for that frame.
TEST_F(SampleFileInThePlayerTest, ExhaustiveEachCurrentFrameShowsItsDrawing) {
  const TVOK_ReferenceHolder<TVOK_TheoraVideo> video(new TVOK_TheoraVideo(kSamplePath));
  ASSERT_TRUE(video->Loaded());
  Drawings drawn;
  std::vector<std::int64_t> shown;
  for (int step = 0; step <= sample::kFrames; ++step) {
    shown.push_back(video->CurrentFrame());
    video->ConvertFrame();
    ExpectShowsFrame(static_cast<int>(video->CurrentFrame()), video->YCbCr(), drawn);
    video->Advance(video->NextFrameTime() - video->PlayTime());
  }
  ASSERT_EQ(shown.size(), 301u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], static_cast<std::int64_t>(i % 300)) << "step " << i;
  }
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
  // Frame kFrames is where the loop lands: apart from the number its counter shows, it must
  // match frame 0 up to a stray edge sample.
  const pictures::Canvas first = sample::DrawUprightFrame(0);
  const pictures::Canvas wrapped = sample::DrawUprightFrame(sample::kFrames);
  const pictures::Canvas next = sample::DrawUprightFrame(1);
  const auto jumps = [&](const pictures::Canvas& Other) {
    int count = 0;
    for (int y = 0; y < sample::kSide; ++y) {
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

// The tool's file as this build makes it, made once for the tests below.
const Bytes& MadeSample() {
  static const Bytes made = sample::MakeSampleVideo();
  return made;
}

// Whatever the encoder's release, the tool makes the committed file's format and pictures.
TEST(SampleTool, ExhaustiveMakesTheCommittedFormatAndTheDrawingsWithinTheEncodersError) {
  const DecodedSample made(MadeSample());
  const DecodedSample committed(ReadBytes(kSamplePath));
  ASSERT_TRUE(made.HeadersDecoded());
  ASSERT_TRUE(committed.HeadersDecoded());
  const auto format = [](const th_info& Info) {
    return std::vector<std::uint32_t>{Info.frame_width,
                                      Info.frame_height,
                                      Info.pic_width,
                                      Info.pic_height,
                                      Info.fps_numerator,
                                      Info.fps_denominator,
                                      Info.pic_x,
                                      Info.pic_y,
                                      static_cast<std::uint32_t>(Info.pixel_fmt),
                                      static_cast<std::uint32_t>(Info.keyframe_granule_shift)};
  };
  EXPECT_EQ(format(made.Info()), format(committed.Info()));
  ASSERT_EQ(made.DataPackets(), committed.DataPackets());
  Drawings drawn;
  made.DecodeFrames(0, 299,
                    [&](int Frame, const th_ycbcr_buffer& Planes) { ExpectShowsFrame(Frame, Planes, drawn); });
}

// The encoder names itself in the comment header's vendor field, so the committed file
// records which encoder made it; only that encoder is held to its bytes.
TEST(SampleTool, ExhaustiveReproducesTheCommittedFileWithTheEncoderThatMadeIt) {
#ifdef _WIN32
  // The encoder built for Windows from the same libtheora source names itself the same
  // but makes other bytes of the same drawings (1,161,363 against 1,163,432); the
  // test-file maker's files, by contrast, come out byte for byte the same.
  GTEST_SKIP() << "the committed sample's bytes come from the Linux build of its encoder: its pictures are "
                  "compared instead";
#endif
  const Bytes committed = ReadBytes(kSamplePath);
  const std::string madeBy = DecodedSample(committed).Vendor();
  const std::string encoder = DecodedSample(MadeSample()).Vendor();
  ASSERT_FALSE(madeBy.empty());
  if (encoder != madeBy) {
    GTEST_SKIP() << "the committed sample was made by \"" << madeBy << "\", this build's encoder is \"" << encoder
                 << "\": its pictures are compared instead";
  }
  EXPECT_EQ(MadeSample().size(), committed.size());
  EXPECT_TRUE(MadeSample() == committed) << "run vistrel-mksample to remake videos/Vistrel.ogv";
}

}  // namespace
}  // namespace VOK_Tests
