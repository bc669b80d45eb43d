// SPDX-License-Identifier: BSD-3-Clause
#include "tools/ogvmaker/OgvMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "tests/support/OggFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace VOK_Tests {
namespace {

using ogvmaker::MakeOgv;
using ogvmaker::OgvParams;

// Holds what one data packet gave. The two -1 defaults mean nothing was read: a duplicate or a
// failed packet leaves Marker at -1, so a test that compares Marker with a frame index cannot pass
// by accident.
struct DecodedFrame {
  int Result = 0;              // th_decode_packetin's result
  long long FrameNumber = -1;  // th_granule_frame of the granule position it reported
  int Marker = -1;             // ReadFrameMarker of the decoded picture (after a 0 result)
};

// Decodes one Theora stream's packets with libtheora's decoder.
struct DecodedStream {
  // Set only when three packets in a row were accepted as headers; a stream that ends early or has
  // a bad header leaves it false and Frames empty.
  bool HeadersOk = false;
  // A copy taken before the decoder's own th_info is cleared, so it stays readable after
  // DecodeTheora returns.
  th_info Info{};
  // One entry for each packet after the headers, duplicates included, so the index equals the data
  // packet's index in the stream.
  std::vector<DecodedFrame> Frames;
};

// With DecodeData false only the headers are read (a hostile header may ask for a huge decoder).
DecodedStream DecodeTheora(const std::vector<OggPacket>& Packets, bool DecodeData = true) {
  // Feeds the headers first, then hands each later packet to a decoder built from them. Both loops
  // share next, so the data loop starts exactly where the headers ended.
  DecodedStream out;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  std::size_t next = 0;
  int headers = 0;
  for (; next < Packets.size() && headers < 3; ++next) {
    ogg_packet op = AsOggPacket(Packets[next], static_cast<long long>(next));
    // A positive result means a header was consumed. Zero means libtheora has met a video data
    // packet and a negative value is an error; either one before the third header ends the loop
    // with HeadersOk false.
    if (th_decode_headerin(&info, &comment, &setup, &op) <= 0) {
      break;
    }
    ++headers;
  }
  out.HeadersOk = headers == 3;
  out.Info = info;
  if (out.HeadersOk && DecodeData) {
    // The decoder is built from info and setup, so it can exist only after all three headers have
    // been read.
    th_dec_ctx* dec = th_decode_alloc(&info, setup);
    for (; next < Packets.size(); ++next) {
      ogg_packet op = AsOggPacket(Packets[next], static_cast<long long>(next));
      ogg_int64_t granule = -1;
      DecodedFrame frame;
      // Zero means a new picture, TH_DUPFRAME a zero-length packet that repeats the last one. The
      // result is stored rather than asserted so that each test can decide what it expects.
      frame.Result = th_decode_packetin(dec, &op, &granule);
      frame.FrameNumber = th_granule_frame(dec, granule);
      // Only a new picture is fetched and read. A duplicate would show the previous frame's
      // marker, which would look like a wrong number.
      if (frame.Result == 0) {
        th_ycbcr_buffer ycbcr;
        th_decode_ycbcr_out(dec, ycbcr);
        // The marker is drawn relative to the picture region and not the coded frame, so the
        // region's offset goes along with the luma plane (index 0).
        frame.Marker =
            ogvmaker::ReadFrameMarker(ycbcr[0], static_cast<int>(info.pic_x), static_cast<int>(info.pic_y));
      }
      out.Frames.push_back(frame);
    }
    th_decode_free(dec);
  }
  // Reached on the failure path too, where setup may still be null because the third header was
  // never read; th_setup_free accepts that.
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  return out;
}

// Tells headers from data by the top bit of the first byte, which Theora sets on header packets
// only. An empty packet has no first byte and counts as data, since it stands for a repeated
// frame: 3 headers, 9 coded frames and 1 empty packet give 10.
int DataPacketCount(const std::vector<OggPacket>& Packets) {
  int count = 0;
  for (const OggPacket& p : Packets) {
    if (p.Bytes.empty() || (p.Bytes[0] & 0x80) == 0) {
      ++count;
    }
  }
  return count;
}

// The serial number MakeOgv gives the main Theora stream. The tests look packets and pages up by
// it, so it has to change together with the maker.
constexpr int kTheoraSerial = 0x56540001;

// Other tests lean on this: they compare a cut, damaged or tool-written file with a second call of
// MakeOgv, which means something only if equal specs give equal bytes. The spec turns on several
// options so that their code is covered as well.
TEST(OgvMaker, SameSpecGivesSameBytes) {
  OgvParams spec{.DuplicateFrames = {3}, .StreamBefore = true, .SecondTheora = true};
  EXPECT_EQ(MakeOgv(spec), MakeOgv(spec));
}

struct BasicCase {
  const char* Name;
  OgvParams Spec;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of the spec's raw bytes.
void PrintTo(const BasicCase& Value, std::ostream* Out) { *Out << Value.Name; }

class OgvMakerBasicTest : public ::testing::TestWithParam<BasicCase> {};

// Checks one spec at two levels: the Ogg pages and packets as parsed, then the same packets
// through the real decoder, so that a fault in the container is told apart from one in the video.
TEST_P(OgvMakerBasicTest, HeadersCountAndMarkersRoundTrip) {
  const OgvParams& c = GetParam().Spec;
  const OggFile parsed = ReadOgg(MakeOgv(c));
  ASSERT_FALSE(parsed.Gap);
  // Exactly one start page: without the stream options no other logical stream may appear.
  ASSERT_EQ(parsed.BosSerials, std::vector<int>{kTheoraSerial});
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  EXPECT_EQ(DataPacketCount(packets), c.Frames);
  EXPECT_TRUE(parsed.Pages.back().Eos);

  const DecodedStream decoded = DecodeTheora(packets);
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, c.FrameWidth);
  EXPECT_EQ(decoded.Info.frame_height, c.FrameHeight);
  // No case here sets a picture region, so the picture must fill the coded frame.
  EXPECT_EQ(decoded.Info.pic_width, c.FrameWidth);
  EXPECT_EQ(decoded.Info.pic_height, c.FrameHeight);
  EXPECT_EQ(decoded.Info.pixel_fmt, c.PixelFormat);
  EXPECT_EQ(decoded.Info.fps_numerator, c.FpsNumerator);
  EXPECT_EQ(decoded.Info.fps_denominator, c.FpsDenominator);
  ASSERT_EQ(static_cast<int>(decoded.Frames.size()), c.Frames);
  // Three separate facts for each frame: it decodes to a new picture, its granule position gives
  // the right number, and the pixels themselves show that number.
  for (int i = 0; i < c.Frames; ++i) {
    EXPECT_EQ(decoded.Frames[i].Result, 0) << "frame " << i;
    EXPECT_EQ(decoded.Frames[i].FrameNumber, i);
    EXPECT_EQ(decoded.Frames[i].Marker, i);
  }
}

// The last argument names each instance after its case. GoogleTest needs these names to be unique
// and made of letters and digits, so a new case's Name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OgvMakerBasicTest,
    ::testing::Values(
        BasicCase{"Defaults", {}},
        BasicCase{
            "Ntsc",
            {.FrameWidth = 96, .FrameHeight = 64, .FpsNumerator = 30000, .FpsDenominator = 1001, .Frames = 5}},
        BasicCase{"OneFrame", {.FrameHeight = 16, .FpsNumerator = 25, .Frames = 1}},
        BasicCase{"Wide", {.FrameWidth = 160, .FrameHeight = 32, .FpsNumerator = 24, .Frames = 3}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Spells the expected values out instead of reading them from OgvParams, so a changed default is
// noticed here. Tests that leave fields unset depend on these numbers, such as index 10 being out
// of range.
TEST(OgvMaker, DefaultsAre64x48At30FpsTenFrames) {
  const OggFile parsed = ReadOgg(MakeOgv(OgvParams{}));
  const DecodedStream decoded = DecodeTheora(parsed.Packets.at(kTheoraSerial));
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, 64u);
  EXPECT_EQ(decoded.Info.frame_height, 48u);
  EXPECT_EQ(decoded.Info.fps_numerator, 30u);
  EXPECT_EQ(decoded.Info.fps_denominator, 1u);
  EXPECT_EQ(decoded.Info.pixel_fmt, TH_PF_420);
  EXPECT_EQ(decoded.Frames.size(), 10u);
}

// --- Options -------------------------------------------------------------------------------

constexpr int kSecondTheoraSerial = 0x56540002;
// The second link has a serial of its own, which keeps its packets apart from the first link's in
// the map keyed by serial.
constexpr int kChainedTheoraSerial = 0x56540003;
// Shared by every kind of foreign stream the tests ask for; the kind changes the packets but not
// the serial.
constexpr int kOtherSerial = 0x41550001;

// Returns the page count when every page is a start page, so a loop that begins at the result
// simply does nothing.
std::size_t FirstNonBosPage(const OggFile& Parsed) {
  for (std::size_t i = 0; i < Parsed.Pages.size(); ++i) {
    if (!Parsed.Pages[i].Bos) {
      return i;
    }
  }
  return Parsed.Pages.size();
}

// Indices of the pages of Serial that follow the first page of a different stream's data.
std::vector<std::size_t> PageIndices(const OggFile& Parsed, int Serial) {
  // Collects every page with this serial, its start page included, in file order. The values are
  // positions in the whole file, so entries of two streams can be compared to see which page comes
  // first.
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < Parsed.Pages.size(); ++i) {
    if (Parsed.Pages[i].Serial == Serial) {
      indices.push_back(i);
    }
  }
  return indices;
}

// Ogg wants the start pages of all streams multiplexed together to come before any other page. A
// chained file does not fit this check, because its second link brings a start page after the
// first link's data.
void ExpectStartPagesFirst(const OggFile& Parsed) {
  const std::size_t first = FirstNonBosPage(Parsed);
  for (std::size_t i = first; i < Parsed.Pages.size(); ++i) {
    EXPECT_FALSE(Parsed.Pages[i].Bos) << "page " << i;
  }
}

// MarkerOffset is what the maker added to the number drawn, while the granule's frame number still
// counts from 0. A failed ASSERT leaves only this helper, before Frames is indexed past its end;
// the calling test goes on.
void ExpectAllFramesAndMarkers(const DecodedStream& Decoded, int Frames, int MarkerOffset) {
  ASSERT_TRUE(Decoded.HeadersOk);
  ASSERT_EQ(static_cast<int>(Decoded.Frames.size()), Frames);
  for (int i = 0; i < Frames; ++i) {
    EXPECT_EQ(Decoded.Frames[i].Result, 0) << "frame " << i;
    EXPECT_EQ(Decoded.Frames[i].FrameNumber, i);
    EXPECT_EQ(Decoded.Frames[i].Marker, i + MarkerOffset) << "frame " << i;
  }
}

// Covers a single duplicate, a run of three and one on the very last frame. Numbering must not
// close up over them: frame 4 follows duplicate 3 and still has to carry marker 4.
TEST(OgvMakerDuplicates, ZeroLengthPacketsAtTheIndicesDecodeAsDuplicates) {
  OgvParams spec{
      .Frames = 12,
      .DuplicateFrames = {3, 5, 6, 7, 11},
      .KeyframeInterval = 4,  // the run 5..7 would cross a keyframe boundary
  };
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  ASSERT_EQ(DataPacketCount(packets), 12);
  const DecodedStream decoded = DecodeTheora(packets);
  ASSERT_TRUE(decoded.HeadersOk);
  ASSERT_EQ(decoded.Frames.size(), 12u);
  int lastPicture = -1;
  for (int i = 0; i < 12; ++i) {
    const bool dup = i == 3 || i == 5 || i == 6 || i == 7 || i == 11;
    // Packets 0 to 2 are the headers, so frame i is packet 3 + i.
    EXPECT_EQ(packets[3 + i].Bytes.empty(), dup) << "packet " << i;
    EXPECT_EQ(decoded.Frames[i].Result, dup ? TH_DUPFRAME : 0) << "packet " << i;
    // A duplicate takes up a frame period as well, so the number from the granule position moves
    // on for it too.
    EXPECT_EQ(decoded.Frames[i].FrameNumber, i) << "packet " << i;
    if (!dup) {
      EXPECT_EQ(decoded.Frames[i].Marker, i);
      EXPECT_GT(i, lastPicture);
      lastPicture = i;
    }
  }
}

TEST(OgvMakerDuplicates, RefusesIndicesItCannotWrite) {
  struct Case {
    std::vector<int> Dups;
    int KeyframeInterval;
  };
  // Index 0 has no earlier picture to repeat, 10 is one past the default ten frames, and -1 is no
  // index. The last two pair a run with a keyframe interval no longer than the run: one duplicate
  // at interval 1, three at interval 3. A run of three at interval 4 is accepted in the test
  // above.
  for (const Case& c : {Case{{0}, 64}, Case{{10}, 64}, Case{{-1}, 64}, Case{{2}, 1}, Case{{2, 3, 4}, 3}}) {
    OgvParams spec{.DuplicateFrames = c.Dups, .KeyframeInterval = c.KeyframeInterval};
    EXPECT_THROW(MakeOgv(spec), std::invalid_argument) << "first index " << c.Dups[0];
  }
}

// Whether a fresh Theora decoder takes Packet as the identification header.
bool TheoraTakesIdentification(const OggPacket& Packet) {
  // Starts from empty decoder state on each call, so the answer depends on this packet alone and
  // not on headers read earlier.
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  ogg_packet op = AsOggPacket(Packet, 0);
  // A negative result is libtheora's refusal. It is kept in a variable so that the cleanup runs on
  // either outcome.
  const bool taken = th_decode_headerin(&info, &comment, &setup, &op) >= 0;
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  return taken;
}

TEST(OgvMakerStreams, ForeignStreamStartsFirstAndIsInterleaved) {
  OgvParams spec{.Frames = 6, .StreamBefore = true};
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial}));
  ExpectStartPagesFirst(parsed);

  const auto& other = parsed.Packets.at(kOtherSerial);
  ASSERT_FALSE(other.empty());
  // Has to come before the next check, which reads bytes 1 to 6 through iterators and would run
  // past the end of a shorter packet.
  ASSERT_GE(other[0].Bytes.size(), 7u);
  EXPECT_EQ(std::string(other[0].Bytes.begin() + 1, other[0].Bytes.begin() + 7), "vorbis");
  EXPECT_EQ(other[0].Bytes[0], 1);
  // A Theora decoder must refuse the foreign start packet.
  EXPECT_FALSE(TheoraTakesIdentification(other[0]));

  // Foreign data pages lie between Theora data pages and after the last.
  const auto otherPages = PageIndices(parsed, kOtherSerial);
  const auto theoraPages = PageIndices(parsed, kTheoraSerial);
  ASSERT_GE(otherPages.size(), 3u);
  // Entry 0 of each list is the start page, so otherPages[1] is the first foreign page after it.
  // Falling after the fourth Theora page and before the last one shows that the streams are mixed
  // and not simply placed one after the other.
  EXPECT_GT(otherPages[1], theoraPages[3]);
  EXPECT_LT(otherPages[1], theoraPages.back());
  EXPECT_GT(otherPages.back(), theoraPages.back());
  EXPECT_TRUE(parsed.Pages[otherPages.back()].Eos);

  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 6, 0);
}

// Each kind's start packet begins with its codec's signature, and the Theora stream after
// it is whole.
TEST(OgvMakerStreams, ForeignStreamStartsWithTheKindAsked) {
  using ogvmaker::ForeignStream;
  // Signatures are std::string because one of them contains a zero byte: the skeleton entry gives
  // its length, 8, so that the final zero is kept and compared.
  const struct {
    ForeignStream Kind;
    std::string Signature;
  } cases[] = {
      {ForeignStream::Vorbis, "\x01vorbis"},
      {ForeignStream::Opus, "OpusHead"},
      {ForeignStream::Skeleton, std::string("fishead\0", 8)},
      {ForeignStream::Unknown, "VSTLdata"},
  };
  for (const auto& c : cases) {
    const OgvParams spec{.Frames = 3, .StreamBefore = true, .StreamBeforeKind = c.Kind};
    const OggFile parsed = ReadOgg(MakeOgv(spec));
    ASSERT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial})) << c.Signature;
    const std::vector<std::uint8_t>& start = parsed.Packets.at(kOtherSerial).at(0).Bytes;
    // The length is limited to the packet's own size, so a start packet that is too short fails
    // the comparison instead of being read past its end.
    EXPECT_EQ(std::string(start.begin(), start.begin() + std::min(start.size(), c.Signature.size())), c.Signature);
    EXPECT_FALSE(TheoraTakesIdentification(parsed.Packets.at(kOtherSerial).at(0))) << c.Signature;
    ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 3, 0);
  }
}

TEST(OgvMakerStreams, SecondTheoraStreamHasItsOwnSerialAndContent) {
  OgvParams spec{.Frames = 5, .StreamBefore = true, .SecondTheora = true};
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial, kSecondTheoraSerial}));
  ExpectStartPagesFirst(parsed);
  const auto firstPages = PageIndices(parsed, kTheoraSerial);
  const auto secondPages = PageIndices(parsed, kSecondTheoraSerial);
  // Both streams have five frames and the same paging, so their page counts must agree.
  ASSERT_EQ(secondPages.size(), firstPages.size());
  // The second stream's fifth page comes before the first stream's end, which rules out a file
  // that writes the two one after the other.
  EXPECT_LT(secondPages[4], firstPages.back());

  // The second stream's markers are shifted by a fixed offset, so decoding the wrong stream shows
  // up as wrong numbers even though both have the same frame count.
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 5, 0);
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kSecondTheoraSerial)), 5,
                            ogvmaker::kSecondTheoraMarkerOffset);
}

// The second link begins after the last page of every stream of the first.
TEST(OgvMakerStreams, ChainedLinkFollowsTheEndOfTheFirst) {
  const OgvParams spec{.Frames = 4, .StreamBefore = true, .Chained = true};
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial, kChainedTheoraSerial}));
  const auto linkPages = PageIndices(parsed, kChainedTheoraSerial);
  ASSERT_FALSE(linkPages.empty());
  // Both streams of the first link must have closed with an end-of-stream page before the new
  // link's start page; a chain, unlike multiplexed streams, never overlaps.
  for (int serial : {kOtherSerial, kTheoraSerial}) {
    const auto pages = PageIndices(parsed, serial);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(parsed.Pages[pages.back()].Eos);
    EXPECT_LT(pages.back(), linkPages.front());
  }
  EXPECT_TRUE(parsed.Pages[linkPages.front()].Bos);
  EXPECT_TRUE(parsed.Pages[linkPages.back()].Eos);
  // Frame numbers begin again at 0 in the second link, as the helper expects; only the offset in
  // the markers tells the two links' pictures apart.
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 4, 0);
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kChainedTheoraSerial)), 4,
                            ogvmaker::kSecondTheoraMarkerOffset);
}

// Asks for a duplicate as well, to show that HeadersOnly wins: not even an empty packet may follow
// the three headers.
TEST(OgvMakerStreams, HeadersOnlyHasNoDataPacket) {
  OgvParams spec{.DuplicateFrames = {2}, .HeadersOnly = true};
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  EXPECT_EQ(packets.size(), 3u);
  EXPECT_EQ(DataPacketCount(packets), 0);
  const DecodedStream decoded = DecodeTheora(packets);
  EXPECT_TRUE(decoded.HeadersOk);
  EXPECT_TRUE(decoded.Frames.empty());
}

TEST(OgvMakerCut, KeepsExactlyTheFirstBytes) {
  OgvParams spec;
  const std::vector<std::uint8_t> whole = MakeOgv(spec);
  // Tries nothing, one byte, a point near the start and all but the last byte. A cut of 0 must
  // give an empty file, so 0 cannot double as the value for no cut.
  for (long long cut : {0LL, 1LL, 57LL, static_cast<long long>(whole.size()) - 1}) {
    spec.CutAfter = cut;
    const std::vector<std::uint8_t> part = MakeOgv(spec);
    // Stops the test on a wrong length, since std::equal takes its length from part and would read
    // beyond whole if part were longer.
    ASSERT_EQ(static_cast<long long>(part.size()), cut);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
  }
  // A cut beyond the end leaves the file as it is and adds no padding.
  spec.CutAfter = static_cast<long long>(whole.size()) + 100;
  EXPECT_EQ(MakeOgv(spec), whole);
}

struct PictureCase {
  const char* Name;
  // The test asserts this count, because its marker check uses a literal 4.
  OgvParams Spec;  // of four frames
};

void PrintTo(const PictureCase& Value, std::ostream* Out) { *Out << Value.Name; }

class OgvMakerPictureTest : public ::testing::TestWithParam<PictureCase> {};

// The markers are looked for at the region the decoder reports, so an offset that was written
// wrongly fails here as well as in the field checks.
TEST_P(OgvMakerPictureTest, InfoAndMarkersFollowTheRegionAndFormat) {
  const OgvParams& c = GetParam().Spec;
  ASSERT_EQ(c.Frames, 4);
  const DecodedStream decoded = DecodeTheora(ReadOgg(MakeOgv(c)).Packets.at(kTheoraSerial));
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, c.FrameWidth);
  EXPECT_EQ(decoded.Info.frame_height, c.FrameHeight);
  EXPECT_EQ(decoded.Info.pic_x, c.PicX);
  EXPECT_EQ(decoded.Info.pic_y, c.PicY);
  // A width of 0 asks for the rest of the frame from the offset on: in RestOfFrame, 80 - 16 = 64.
  // The height follows the same rule with PicY.
  EXPECT_EQ(decoded.Info.pic_width, c.PicWidth != 0 ? c.PicWidth : c.FrameWidth - c.PicX);
  EXPECT_EQ(decoded.Info.pic_height, c.PicHeight != 0 ? c.PicHeight : c.FrameHeight - c.PicY);
  EXPECT_EQ(decoded.Info.pixel_fmt, c.PixelFormat);
  ExpectAllFramesAndMarkers(decoded, 4, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, OgvMakerPictureTest,
    ::testing::Values(
        PictureCase{"Format422", {.PixelFormat = TH_PF_422, .Frames = 4}},
        PictureCase{"Format444", {.PixelFormat = TH_PF_444, .Frames = 4}},
        PictureCase{"Inset",
                    {.FrameWidth = 96, .PicX = 8, .PicY = 16, .PicWidth = 80, .PicHeight = 24, .Frames = 4}},
        PictureCase{"OddOffset",
                    {.FrameWidth = 80, .PicX = 3, .PicY = 5, .PicWidth = 70, .PicHeight = 37, .Frames = 4}},
        PictureCase{"RestOfFrame",
                    {.FrameWidth = 80, .FrameHeight = 32, .PicX = 16, .PixelFormat = TH_PF_444, .Frames = 4}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OgvMakerHeader, FrameRateFieldsAreWrittenAsGiven) {
  // Offsets of the rate fields in the identification header (big-endian).
  auto field = [](const std::vector<std::uint8_t>& Ident, std::size_t At) {
    // Each byte is widened to 32 unsigned bits before the shift, so a top byte of 0xFF cannot run
    // into the sign bit of an int. For 30000 the bytes are 00 00 75 30, giving 0x7530.
    return (std::uint32_t{Ident[At]} << 24) | (std::uint32_t{Ident[At + 1]} << 16) |
           (std::uint32_t{Ident[At + 2]} << 8) | std::uint32_t{Ident[At + 3]};
  };
  struct Case {
    std::uint32_t Num, Den;
  };
  for (const Case& c :
       {Case{30000, 1001}, Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{0xFFFFFFFFu, 1}, Case{1, 0xFFFFFFFFu}}) {
    OgvParams spec{.FpsNumerator = c.Num, .FpsDenominator = c.Den, .Frames = 2};
    const OggFile parsed = ReadOgg(MakeOgv(spec));
    const auto& packets = parsed.Packets.at(kTheoraSerial);
    EXPECT_EQ(field(packets[0].Bytes, 22), c.Num);
    EXPECT_EQ(field(packets[0].Bytes, 26), c.Den);
    const DecodedStream decoded = DecodeTheora(packets);
    // With a zero in the rate only the raw bytes are checked, because libtheora does not accept
    // such a header. The maker must still write it as asked.
    if (c.Num != 0 && c.Den != 0) {
      ASSERT_TRUE(decoded.HeadersOk) << c.Num << "/" << c.Den;
      EXPECT_EQ(decoded.Info.fps_numerator, c.Num);
      EXPECT_EQ(decoded.Info.fps_denominator, c.Den);
      EXPECT_EQ(decoded.Frames.size(), 2u);
    }
  }
}

TEST(OgvMakerHeader, HeaderFrameSizeOverridesOnlyTheHeader) {
  // 0xFFFF0 is 65535 * 16, the largest frame side the header can state, since it counts 16-pixel
  // macroblocks in 16 bits.
  OgvParams spec{.HeaderFrameWidth = 0xFFFF0, .HeaderFrameHeight = 0xFFFF0};
  const OggFile parsed = ReadOgg(MakeOgv(spec));
  // Reads the headers only: a decoder for this size would have to make room for about 10^12
  // pixels.
  const DecodedStream decoded = DecodeTheora(parsed.Packets.at(kTheoraSerial), false);
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, 0xFFFF0u);
  EXPECT_EQ(decoded.Info.frame_height, 0xFFFF0u);
  // The picture size and the data packets still come from the real 64 x 48 frame.
  EXPECT_EQ(decoded.Info.pic_width, 64u);
  EXPECT_EQ(DataPacketCount(parsed.Packets.at(kTheoraSerial)), 10);
}

TEST(OgvMakerEncoding, KeyframeIntervalPlacesKeyframes) {
  // Over seven frames, interval 1 makes each one a keyframe, 3 makes frames 0, 3 and 6, and 64
  // leaves only frame 0.
  for (int interval : {1, 3, 64}) {
    OgvParams spec{.Frames = 7, .KeyframeInterval = interval};
    const OggFile parsed = ReadOgg(MakeOgv(spec));
    const auto& packets = parsed.Packets.at(kTheoraSerial);
    ASSERT_EQ(packets.size(), 10u);
    for (int i = 0; i < 7; ++i) {
      ogg_packet op = AsOggPacket(packets[3 + i], 3 + i);
      EXPECT_EQ(th_packet_iskeyframe(&op) == 1, i % interval == 0) << "interval " << interval << " frame " << i;
    }
  }
}

TEST(OgvMakerEncoding, KeyframeGranuleShiftIsWrittenAndUsed) {
  for (int shift : {3, 6}) {
    // Uses the longest interval the shift has room for: 8 frames at shift 3, 64 at shift 6.
    OgvParams spec{.Frames = 20, .KeyframeInterval = 1 << shift};
    spec.KeyframeGranuleShift = shift;
    const OggFile parsed = ReadOgg(MakeOgv(spec));
    const auto& packets = parsed.Packets.at(kTheoraSerial);
    const DecodedStream decoded = DecodeTheora(packets);
    ASSERT_TRUE(decoded.HeadersOk);
    EXPECT_EQ(decoded.Info.keyframe_granule_shift, shift);
    // Granule (keyframe + 1) << shift plus the frames since it: frame 9's, with a keyframe
    // every 8 frames at shift 3 (frame 8) or only frame 0 at shift 6.
    const long long keyframe = shift == 3 ? 8 : 0;
    // Shift 3 gives (9 << 3) + 1 and shift 6 gives (1 << 6) + 9, both 73, so it is the header's
    // shift that decides how the number is split. libogg reports a granule position only for the
    // last packet finished on a page, so this relies on one packet per page.
    EXPECT_EQ(packets[3 + 9].GranulePos, ((keyframe + 1) << shift) + (9 - keyframe));
  }
  // At interval 9 a frame can lie 8 after its keyframe, but 3 bits hold at most 7. The shift of 32
  // below is refused because the header has 5 bits for it, up to 31.
  OgvParams tooLong{.KeyframeInterval = 9};
  tooLong.KeyframeGranuleShift = 3;
  EXPECT_THROW(MakeOgv(tooLong), std::invalid_argument);
  OgvParams badShift{};
  badShift.KeyframeGranuleShift = 32;
  EXPECT_THROW(MakeOgv(badShift), std::invalid_argument);
}

// The Theora stream's packets as libogg gives them, reading on past pages it drops (a
// wrong checksum) and through gaps, which Gap records.
std::vector<OggPacket> TheoraPacketsRead(const std::vector<std::uint8_t>& Bytes, bool& Gap) {
  // Runs libogg's two layers by hand: the sync state cuts the bytes into pages and drops those
  // whose checksum fails, then the stream state joins pages into packets and reports missing page
  // numbers.
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(Bytes.size())), Bytes.data(), Bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(Bytes.size()));
  ogg_stream_state stream;
  ogg_stream_init(&stream, kTheoraSerial);
  std::vector<OggPacket> packets;
  Gap = false;
  ogg_page page;
  // Zero means the bytes are used up. A negative value means libogg skipped some to find the next
  // page; page is not filled in then, so that test has to come first in the condition below.
  for (int found; (found = ogg_sync_pageout(&sync, &page)) != 0;) {
    if (found < 0 || ogg_page_serialno(&page) != kTheoraSerial) {
      continue;
    }
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    for (int got; (got = ogg_stream_packetout(&stream, &packet)) != 0;) {
      // A negative result marks a hole in the page sequence and yields no packet. Reading goes on,
      // because the packets after the hole are what the damage test compares.
      if (got < 0) {
        Gap = true;
        continue;
      }
      // Copies the bytes, since packet.packet points into the stream state's buffer, which later
      // pages reuse.
      packets.push_back(
          {std::vector<std::uint8_t>(packet.packet, packet.packet + packet.bytes), packet.granulepos});
    }
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return packets;
}

// The packets of Damaged are those of Clean but for one run, which holds packet Lost.
::testing::AssertionResult LosesOneRunWith(const std::vector<OggPacket>& Clean,
                                           const std::vector<OggPacket>& Damaged, std::size_t Lost,
                                           std::size_t& RunLength) {
  // The difference in size gives the run's length and the first mismatch its start. From there
  // each packet left must equal the clean one run places further on, which rules out a second loss
  // elsewhere.
  if (Damaged.size() >= Clean.size()) {
    return ::testing::AssertionFailure() << "no packet lost";
  }
  const std::size_t run = Clean.size() - Damaged.size();
  std::size_t start = 0;
  // Running off the end of Damaged without a mismatch means the run was at the tail, as when the
  // last page is dropped; start is then Damaged.size().
  while (start < Damaged.size() && Damaged[start].Bytes == Clean[start].Bytes) {
    ++start;
  }
  for (std::size_t i = start; i < Damaged.size(); ++i) {
    if (Damaged[i].Bytes != Clean[i + run].Bytes) {
      return ::testing::AssertionFailure() << "packet " << i << " differs after the run";
    }
  }
  if (Lost < start || Lost >= start + run) {
    return ::testing::AssertionFailure()
           << "packets " << start << " to " << start + run - 1 << " lost, not " << Lost;
  }
  // Written on success only; a caller must not use it after a failure.
  RunLength = run;
  return ::testing::AssertionSuccess();
}

// A page left out or spoilt: libogg loses the packets that end on it (with a packet
// continued from it), and nothing else; a gap shows where more pages follow.
TEST(OgvMakerDamage, LostAndSpoiltPagesTakeExactlyTheirPackets) {
  struct Case {
    const char* Name;
    // True puts several packets on a page, so losing one page takes more than the packet named.
    bool Paged;
    // True spoils the page's checksum and keeps the file's length; false leaves the page out.
    bool Spoil;
    // Index among the data packets, counted from 0 after the three headers.
    int Packet;
    // Whether libogg can notice the loss. It does so from a jump in the page numbers of a later
    // page, so dropping the page of frame 39, the last of 40, shows no gap.
    bool Gap;
  } cases[] = {
      {"page dropped", false, false, 5, true},        {"checksum spoilt", false, true, 5, true},
      {"keyframe lost", false, false, 8, true},       {"keyframe spoilt", false, true, 16, true},
      {"last page dropped", false, false, 39, false}, {"shared page dropped", true, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OgvParams spec{.FrameWidth = 160, .FrameHeight = 128, .Frames = 40, .KeyframeInterval = 8};
    spec.OnePacketPerPage = !c.Paged;
    const std::vector<std::uint8_t> clean = MakeOgv(spec);
    (c.Spoil ? spec.SpoiltPages : spec.DroppedPages) = {c.Packet};
    const std::vector<std::uint8_t> damaged = MakeOgv(spec);
    if (c.Spoil) {
      ASSERT_EQ(damaged.size(), clean.size());
      // Compares from both ends: the first changed byte plus one must be where the search from the
      // back stopped. If only byte 100 differs, both sides point at 101; a second changed byte
      // would move them apart.
      EXPECT_EQ(std::mismatch(clean.begin(), clean.end(), damaged.begin()).first + 1,
                std::mismatch(clean.rbegin(), clean.rend(), damaged.rbegin()).first.base())
          << "more than one byte changed";
    } else {
      EXPECT_LT(damaged.size(), clean.size());
    }
    // Starts at the opposite of the expected value, so the check below also proves that the reader
    // sets it.
    bool cleanGap = true;
    bool damagedGap = false;
    const std::vector<OggPacket> before = TheoraPacketsRead(clean, cleanGap);
    const std::vector<OggPacket> after = TheoraPacketsRead(damaged, damagedGap);
    EXPECT_FALSE(cleanGap);
    EXPECT_EQ(damagedGap, c.Gap);
    std::size_t run = 0;
    // The spec counts frames, while the lists still hold the three headers, hence the 3 added to
    // the index.
    ASSERT_TRUE(LosesOneRunWith(before, after, static_cast<std::size_t>(3 + c.Packet), run));
    if (!c.Paged) {
      EXPECT_EQ(run, 1u);
    } else {
      EXPECT_GT(run, 1u);
    }
  }
  // Four frames have indices 0 to 3, so page 4 does not exist and the spec is refused.
  OgvParams outside{.Frames = 4};
  outside.DroppedPages = {4};
  EXPECT_THROW(MakeOgv(outside), std::invalid_argument);
}

TEST(OgvMakerEncoding, HigherQualityGivesLargerFiles) {
  // Quality runs from 0 to 63; the two values here lie far apart so that the size difference is
  // clear, and 64 is the first one refused.
  const OgvParams low{.Quality = 5}, high{.Quality = 63};
  EXPECT_LT(MakeOgv(low).size(), MakeOgv(high).size());
  const OgvParams bad{.Quality = 64};
  EXPECT_THROW(MakeOgv(bad), std::invalid_argument);
}

TEST(OgvMakerEncoding, MarkersSurviveTheLowestQuality) {
  // Joins the coarsest quality with a picture at odd offsets, so the marker's cells do not line up
  // with the codec's 8 x 8 blocks.
  OgvParams spec{
      .FrameWidth = 80, .PicX = 3, .PicY = 5, .PicWidth = 70, .PicHeight = 37, .Frames = 6, .Quality = 0};
  ExpectAllFramesAndMarkers(DecodeTheora(ReadOgg(MakeOgv(spec)).Packets.at(kTheoraSerial)), 6, 0);
}

TEST(OgvMakerEncoding, ExhaustiveMarkersSurviveEveryQualityAndFormat) {
  for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444}) {
    for (int quality = 0; quality <= 63; quality += 3) {
      // Interval 5 over eight frames puts keyframes at 0 and 5, so each quality is tried on both
      // keyframes and the frames predicted from them.
      OgvParams spec{.PixelFormat = format, .Frames = 8, .KeyframeInterval = 5, .Quality = quality};
      SCOPED_TRACE("quality " + std::to_string(quality) + " format " + std::to_string(format));
      ExpectAllFramesAndMarkers(DecodeTheora(ReadOgg(MakeOgv(spec)).Packets.at(kTheoraSerial)), 8, 0);
    }
  }
}

TEST(OgvMakerEncoding, PagedOutputCarriesTheSamePackets) {
  OgvParams perPacket, paged;
  perPacket.Frames = paged.Frames = 20;
  perPacket.StreamBefore = paged.StreamBefore = true;
  paged.OnePacketPerPage = false;
  const OggFile a = ReadOgg(MakeOgv(perPacket));
  const OggFile b = ReadOgg(MakeOgv(paged));
  EXPECT_LT(b.Pages.size(), a.Pages.size());
  ASSERT_EQ(a.Packets.size(), b.Packets.size());
  for (const auto& [serial, packets] : a.Packets) {
    ASSERT_EQ(packets.size(), b.Packets.at(serial).size());
    for (std::size_t i = 0; i < packets.size(); ++i) {
      // Only the bytes are compared. Granule positions differ by design, because a shared page
      // carries one for its last finished packet alone.
      EXPECT_EQ(packets[i].Bytes, b.Packets.at(serial)[i].Bytes);
    }
  }
  ExpectStartPagesFirst(b);
}

TEST(OgvMakerEncoding, RefusesBadSizes) {
  struct Case {
    std::uint32_t Width, Height, PicX, PicWidth;
  };
  // In order: a width that is no multiple of 16, a height of zero, a picture wider than the frame,
  // an offset that leaves no width, and a region that ends at 8 + 60 = 68 in a frame 64 wide.
  for (const Case& c :
       {Case{60, 48, 0, 0}, Case{64, 0, 0, 0}, Case{64, 48, 0, 65}, Case{64, 48, 64, 0}, Case{64, 48, 8, 60}}) {
    OgvParams spec{.FrameWidth = c.Width, .FrameHeight = c.Height, .PicX = c.PicX, .PicWidth = c.PicWidth};
    EXPECT_THROW(MakeOgv(spec), std::invalid_argument) << c.Width << "x" << c.Height;
  }
}

TEST(OgvMakerFile, WriteOgvWritesTheBytesAndReportsFailure) {
  const TempFolder dir("ogvmaker");
  const auto path = dir / "a.ogv";
  OgvParams spec;
  ogvmaker::WriteOgv(path.string(), spec);
  EXPECT_EQ(ReadBytes(path), MakeOgv(spec));
  // The folder "missing" is never created, so the file cannot be opened.
  EXPECT_THROW(ogvmaker::WriteOgv((dir / "missing" / "b.ogv").string(), spec), std::runtime_error);
}

// --- Command line -------------------------------------------------------------------------------

class MkOgvCommandTest : public ::testing::Test {
protected:
  // The maker's exit status; what it printed goes to Out().
  int Run(const std::string& Arguments) {
    // The whole result is kept, so that Out() can show the output of the latest run when an
    // assertion fails; the next Run replaces it.
    FLast = RunTool(VISTREL_MKOGV, Arguments, FDir.Path());
    return FLast.Status;
  }
  std::string Out() const { return FLast.Printed(); }
  std::string Path(const char* Name) const { return Quoted((FDir / Name).string()); }

  // GoogleTest builds a new fixture for each test, so files made by one test are not seen by
  // another.
  const TempFolder FDir{"mkogv"};
  ToolResult FLast;
};

TEST_F(MkOgvCommandTest, WritesWhatTheOptionsDescribe) {
  ASSERT_EQ(Run(Path("a.ogv") + " --size 96x64 --picture 8,0,80,64 --format 422 --fps 30000/1001 --frames 6"
                                " --dup 2,3 --stream-before --second-theora --keyint 8 --quality 40 --cut 5000"),
            0)
      << Out();
  OgvParams spec{
      .FrameWidth = 96,
      .FrameHeight = 64,
      .PicX = 8,
      .PicWidth = 80,
      .PicHeight = 64,
      .PixelFormat = TH_PF_422,
      .FpsNumerator = 30000,
      .FpsDenominator = 1001,
      .Frames = 6,
      .DuplicateFrames = {2, 3},
      .StreamBefore = true,
      .SecondTheora = true,
      .KeyframeInterval = 8,
      .Quality = 40,
      .CutAfter = 5000,
  };
  // The library builds the expected file from an equal spec, so a byte comparison shows that each
  // option reached its own field with the right value.
  const std::vector<std::uint8_t> expected = MakeOgv(spec);
  EXPECT_EQ(ReadBytes(FDir / "a.ogv"), expected);

  ASSERT_EQ(Run(Path("b.ogv") + " --headers-only --paged --marker-offset 7 --header-size 128x128"), 0) << Out();
  // Shows that --paged turns OnePacketPerPage off, and that --header-size sets both header fields
  // without touching the real frame size.
  OgvParams other{.HeadersOnly = true, .MarkerOffset = 7, .OnePacketPerPage = false};
  other.HeaderFrameWidth = other.HeaderFrameHeight = 128;
  EXPECT_EQ(ReadBytes(FDir / "b.ogv"), MakeOgv(other));

  // Naming a kind is enough to add the foreign stream; --stream-before is not given here, yet the
  // expected spec has StreamBefore set.
  ASSERT_EQ(Run(Path("c.ogv") + " --frames 2 --stream-before-kind skeleton --chained"), 0) << Out();
  const OgvParams chained{
      .Frames = 2, .StreamBefore = true, .StreamBeforeKind = ogvmaker::ForeignStream::Skeleton, .Chained = true};
  EXPECT_EQ(ReadBytes(FDir / "c.ogv"), MakeOgv(chained));

  // The page options take comma-separated lists, and interval 8 is the longest that
  // --granule-shift 3 allows.
  ASSERT_EQ(Run(Path("d.ogv") + " --frames 20 --keyint 8 --granule-shift 3 --drop-page 8,9 --spoil-page 3"), 0)
      << Out();
  OgvParams damaged{.Frames = 20, .KeyframeInterval = 8};
  damaged.KeyframeGranuleShift = 3;
  damaged.DroppedPages = {8, 9};
  damaged.SpoiltPages = {3};
  EXPECT_EQ(ReadBytes(FDir / "d.ogv"), MakeOgv(damaged));
}

TEST_F(MkOgvCommandTest, BadArgumentsPrintUsageAndFailWithTwo) {
  for (const char* args :
       {"", "--frames 3", "x.ogv --size 64", "x.ogv --size 64x", "x.ogv --format 411", "x.ogv --fps 30",
        "x.ogv --frames", "x.ogv --frames ten", "x.ogv --bogus", "x.ogv y.ogv", "x.ogv --picture 1,2,3",
        "x.ogv --stream-before-kind flac", "x.ogv --stream-before-kind"}) {
    // Status 2 is for a command line that cannot be understood, as against 1 for a valid one whose
    // file cannot be made.
    EXPECT_EQ(Run(args), 2) << args;
    // rfind with position 0 can match only at the very start, so the usage text must be the first
    // thing printed.
    EXPECT_EQ(Out().rfind("usage: vistrel-mkogv OUT.ogv", 0), 0u) << args;
  }
}

TEST_F(MkOgvCommandTest, RefusedSpecsAndUnwritableFilesFailWithOne) {
  EXPECT_EQ(Run(Path("x.ogv") + " --size 60x48"), 1);
  EXPECT_NE(Out().find("multiple of 16"), std::string::npos) << Out();
  EXPECT_EQ(Run(Path("missing/x.ogv")), 1);
  EXPECT_NE(Out().find("cannot create"), std::string::npos) << Out();
}

// --- Pattern and marker ------------------------------------------------------------------------

th_img_plane PlaneOf(std::vector<std::uint8_t>& Data, int Width, int Height) {
  // The plane borrows Data, which must outlive it and keep its size. Stride equals Width, meaning
  // rows follow each other without padding.
  th_img_plane plane;
  plane.width = Width;
  plane.height = Height;
  plane.stride = Width;
  plane.data = Data.data();
  return plane;
}

TEST(OgvMakerPattern, PlaneSizesFollowTheFormat) {
  struct Case {
    th_pixel_fmt Format;
    int ChromaWidth, ChromaHeight;
  };
  // The luma plane is 64 x 48 in each case: 4:2:0 halves both chroma sides, 4:2:2 only the width,
  // and 4:4:4 neither.
  for (const Case& c : {Case{TH_PF_420, 32, 24}, Case{TH_PF_422, 32, 48}, Case{TH_PF_444, 64, 48}}) {
    const OgvParams spec{.PixelFormat = c.Format};
    const ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, 0);
    EXPECT_EQ(planes.Width, 64);
    EXPECT_EQ(planes.Height, 48);
    EXPECT_EQ(planes.ChromaWidth, c.ChromaWidth);
    EXPECT_EQ(planes.ChromaHeight, c.ChromaHeight);
    EXPECT_EQ(planes.Y.size(), 64u * 48u);
    EXPECT_EQ(planes.Cb.size(), static_cast<std::size_t>(c.ChromaWidth * c.ChromaHeight));
    EXPECT_EQ(planes.Cr.size(), planes.Cb.size());
  }
}

TEST(OgvMakerPattern, RefusesSpecsWhosePlanesItCannotDraw) {
  // Calls PatternFrame directly, so the size checks must also hold for callers that do not go
  // through MakeOgv.
  OgvParams outside{.PicX = 200, .PicWidth = 64};
  const OgvParams odd{.FrameWidth = 65};
  for (const OgvParams& spec : {outside, odd}) {
    EXPECT_THROW(ogvmaker::PatternFrame(spec, 0), std::invalid_argument);
  }
}

TEST(OgvMakerPattern, EveryTwoByTwoBlockAndEveryFrameDiffers) {
  OgvParams spec;
  const ogvmaker::Planes a = ogvmaker::PatternFrame(spec, 0);
  std::map<std::pair<int, int>, int> seen;
  // Counts distinct Cb and Cr pairs. In the default 4:2:0 format one chroma sample covers a 2 x 2
  // block of pixels, so 32 * 24 = 768 different pairs mean that no two blocks share a colour.
  for (int i = 0; i < a.ChromaWidth * a.ChromaHeight; ++i) {
    ++seen[{a.Cb[i], a.Cr[i]}];
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(a.ChromaWidth * a.ChromaHeight));
  const ogvmaker::Planes b = ogvmaker::PatternFrame(spec, 1);
  EXPECT_NE(a.Y, b.Y);
  EXPECT_NE(a.Cb, b.Cb);
  EXPECT_NE(a.Cr, b.Cr);
}

TEST(OgvMakerPattern, MarkerReadsBackFromTheSourcePlanes) {
  OgvParams spec;
  // Includes both sides of the step from eight to nine bits and 32767, the largest number fifteen
  // bits can hold.
  for (int frame : {0, 1, 2, 255, 256, 12345, 32767}) {
    ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, frame);
    EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, planes.Width, planes.Height)), frame);
  }
}

TEST(OgvMakerPattern, UnreadableMarkersGiveMinusOne) {
  // A flat plane must not be taken for a number, or a blank picture could pass for frame 0. Grey
  // lies between the two levels and fits neither.
  std::vector<std::uint8_t> black(64 * 48, 16), white(64 * 48, 235), grey(64 * 48, 128);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(black, 64, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(white, 64, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(grey, 64, 48)), -1);
  OgvParams spec;
  ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, 5);
  // The marker needs 64 x 16 luma samples: one column or one row fewer is refused, and so is a
  // start one column to the right in a plane 64 wide.
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 63, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 15)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 48), 1, 0), -1);
  th_img_plane none{};
  EXPECT_EQ(ogvmaker::ReadFrameMarker(none), -1);
  // One flipped cell breaks the parity.
  for (int y = 0; y < 8; ++y) {
    // Inverts the top left 8 x 8 cell, turning dark samples to 235 and bright ones to 16, so
    // exactly one bit of the marker changes.
    for (int x = 0; x < 8; ++x) {
      planes.Y[y * 64 + x] = planes.Y[y * 64 + x] > 128 ? 16 : 235;
    }
  }
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 48)), -1);
}

// The full-frame mark covers the whole frame, the rows outside the picture too, with cells
// of two flat colours carrying the frame's number and its odd parity; frames 0 to 3 of the
// table, bit i in row i / 4 and column i % 4 of the picture's 4 x 4 grid.
TEST(OgvMakerFullFrameMarker, CellsCarryTheFrameNumberAndOddParityOverTheWholeFrame) {
  ogvmaker::OgvParams spec{
      .FrameWidth = 64, .FrameHeight = 48, .PicX = 0, .PicY = 4, .PicWidth = 64, .PicHeight = 40};
  spec.FullFrameMarker = true;
  // The cells carry the frame plus this offset. Frame 0 shows 3, which has two bits set, so the
  // parity bit is added to make the count odd: 0x8003. Frame 1 shows 4, a single bit, and needs
  // none.
  spec.MarkerOffset = 3;
  const struct {
    int Frame;
    unsigned Bits;  // the 16 cells, bit 15 the parity
  } cases[] = {{0, 0x8003}, {1, 0x0004}, {2, 0x8005}, {5, 0x0008}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Frame);
    const ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, c.Frame);
    for (int bit = 0; bit < 16; ++bit) {
      // Samples the middle of each cell. The 64 x 40 picture splits into cells of 16 x 10 starting
      // at row 4, so bit 6 (row 1, column 2) is read at x = 40, y = 19.
      const int x = 8 + 16 * (bit % 4);
      const int y = 4 + 5 + 10 * (bit / 4);
      const bool on = ((c.Bits >> bit) & 1U) != 0;
      EXPECT_EQ(planes.Y[static_cast<std::size_t>(y * planes.Width + x)], on ? 145 : 105) << "bit " << bit;
    }
    // The rows above and below the picture take the nearest cells.
    EXPECT_EQ(planes.Y[0], planes.Y[static_cast<std::size_t>(5 * planes.Width)]);
    EXPECT_EQ(planes.Y.back(), planes.Y[static_cast<std::size_t>(43 * planes.Width + 63)]);
  }
  // And the file encodes.
  EXPECT_FALSE(ogvmaker::MakeOgv(spec).empty());
}

}  // namespace
}  // namespace VOK_Tests
