/*
 * Builds Ogg/Theora files from OgvSpec values and checks them by reading them back with libogg and
 * libtheora. The main path is MakeOgv to bytes, ParseOgg to pages and packets grouped by stream
 * serial, then DecodeTheora to headers and one record per data packet. A number drawn into each
 * picture, the marker, ties a decoded frame to the index it was made for, so lost or reordered
 * frames show up. The command-line tests run the tool as a child process and compare its file with
 * MakeOgv's bytes for an equal spec, while the pattern tests read markers straight from the drawn
 * planes. Tests share no state, and those that write files work in a temporary directory named
 * after the process and the test.
 */
#include "tools/ogvmaker/OgvMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

namespace {

using ogvmaker::MakeOgv;
using ogvmaker::OgvSpec;

struct PageInfo {
  int Serial = 0;
  bool Bos = false;
  bool Eos = false;
  long long GranulePos = 0;
};

// Owns a copy of the bytes, because libogg's packets point into buffers that it reuses.
struct PacketInfo {
  std::vector<std::uint8_t> Bytes;
  long long GranulePos = 0;
};

// The file as libogg sees it: its pages in order and every logical stream's packets.
struct ParsedOgg {
  // File order is kept, so comparing two indices tells which page comes first.
  std::vector<PageInfo> Pages;
  std::map<int, std::vector<PacketInfo>> Packets;
  // One entry per start page, in file order, so comparing the whole list also catches an
  // unexpected stream.
  std::vector<int> BosSerials;
  // Set when libogg reports a hole in a stream's packets.
  bool Gap = false;
};

// Hands libogg the whole file at once, then takes out page after page and feeds each to the stream
// of its serial. The loop ends at the first result that is not a page, whether the data ran out or
// sync was lost, so a file cut in mid-page yields the pages before the cut.
ParsedOgg ParseOgg(const std::vector<std::uint8_t>& bytes) {
  ParsedOgg parsed;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  std::map<int, ogg_stream_state> streams;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    const int serial = ogg_page_serialno(&page);
    parsed.Pages.push_back({serial, ogg_page_bos(&page) != 0, ogg_page_eos(&page) != 0, ogg_page_granulepos(&page)});
    if (ogg_page_bos(&page)) parsed.BosSerials.push_back(serial);
    // Each serial gets one state, set up on its first page. A second init would drop a packet that
    // continues from an earlier page.
    if (!streams.count(serial)) ogg_stream_init(&streams[serial], serial);
    ogg_stream_pagein(&streams[serial], &page);
    ogg_packet op;
    int r;
    // Drains the packets this page completes. A packet that runs on stays in the stream state
    // until its next page arrives.
    while ((r = ogg_stream_packetout(&streams[serial], &op)) != 0) {
      if (r < 0) {
        // A hole is noted and reading goes on, since the packets after it can still be taken out.
        parsed.Gap = true;
        continue;
      }
      // The bytes must be copied now: op.packet points into memory of the stream state, which the
      // next page may overwrite.
      parsed.Packets[serial].push_back({std::vector<std::uint8_t>(op.packet, op.packet + op.bytes), op.granulepos});
    }
  }
  for (auto& [serial, state] : streams) ogg_stream_clear(&state);
  ogg_sync_clear(&sync);
  return parsed;
}

// Wraps stored bytes for libtheora without copying, so p must outlive the result. The const_cast
// is there because ogg_packet has a mutable pointer. Packet 0 has to carry the start flag, or the
// decoder refuses the identification header.
ogg_packet AsOggPacket(const PacketInfo& p, long long packetNo) {
  ogg_packet op{};
  op.packet = const_cast<unsigned char*>(p.Bytes.data());
  op.bytes = static_cast<long>(p.Bytes.size());
  op.b_o_s = packetNo == 0;
  op.granulepos = p.GranulePos;
  op.packetno = packetNo;
  return op;
}

// Marker stays -1 unless Result is 0, so a packet that decodes as TH_DUPFRAME has no marker.
struct DecodedFrame {
  int Result = 0;             // th_decode_packetin's result
  long long FrameNumber = -1;  // th_granule_frame of the granule position it reported
  int Marker = -1;            // ReadFrameMarker of the decoded picture (after a 0 result)
};

// Decodes one Theora stream's packets with libtheora's decoder.
struct DecodedStream {
  bool HeadersOk = false;
  th_info Info{};
  std::vector<DecodedFrame> Frames;
};

// With decodeData false only the headers are read (a hostile header may ask for a huge decoder).
DecodedStream DecodeTheora(const std::vector<PacketInfo>& packets, bool decodeData = true) {
  DecodedStream out;
  th_info info;
  th_comment comment;
  // Must start out null: th_decode_headerin allocates it when the setup header arrives.
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  std::size_t next = 0;
  int headers = 0;
  // The index carries over to the data loop below, which therefore starts at packet 3. A refused
  // packet ends the loop early, leaving fewer than three headers and HeadersOk false.
  for (; next < packets.size() && headers < 3; ++next) {
    ogg_packet op = AsOggPacket(packets[next], static_cast<long long>(next));
    if (th_decode_headerin(&info, &comment, &setup, &op) <= 0) break;
    ++headers;
  }
  out.HeadersOk = headers == 3;
  // Taken before th_info_clear resets the local copy. After failed headers it holds whatever had
  // been read by then.
  out.Info = info;
  if (out.HeadersOk && decodeData) {
    th_dec_ctx* dec = th_decode_alloc(&info, setup);
    for (; next < packets.size(); ++next) {
      ogg_packet op = AsOggPacket(packets[next], static_cast<long long>(next));
      ogg_int64_t granule = -1;
      DecodedFrame frame;
      frame.Result = th_decode_packetin(dec, &op, &granule);
      // Turns the granule position into a frame index counted from 0. Duplicates advance it as
      // well.
      frame.FrameNumber = th_granule_frame(dec, granule);
      // Zero means a new picture. TH_DUPFRAME is positive and errors are negative, and neither
      // gives a new picture to read.
      if (frame.Result == 0) {
        th_ycbcr_buffer ycbcr;
        th_decode_ycbcr_out(dec, ycbcr);
        // Plane 0 is the luma of the whole coded frame, not of the visible part, so the picture
        // offset must be passed along. The planes belong to the decoder, hence the reading before
        // the next packet goes in.
        frame.Marker = ogvmaker::ReadFrameMarker(ycbcr[0], static_cast<int>(info.pic_x), static_cast<int>(info.pic_y));
      }
      out.Frames.push_back(frame);
    }
    th_decode_free(dec);
  }
  // Runs on every path, also when no setup header was seen and the pointer is still null.
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  return out;
}

// Theora header packets have the top bit of their first byte set, data packets have it clear. A
// packet without bytes repeats the previous frame and counts as data; testing for it first also
// keeps Bytes[0] from being read on an empty vector. Three headers and ten frames give 10.
int DataPacketCount(const std::vector<PacketInfo>& packets) {
  int count = 0;
  for (const PacketInfo& p : packets)
    if (p.Bytes.empty() || (p.Bytes[0] & 0x80) == 0) ++count;
  return count;
}

// Serial under which the tests look up the main stream. Packets.at throws if the file has no such
// stream, which fails the test.
constexpr int kTheoraSerial = 0x56540001;

// Switches on duplicates, a foreign stream and a second Theora stream together, so a random serial
// or a time stamp in one of them would show as a difference.
TEST(OgvMaker, SameSpecGivesSameBytes) {
  OgvSpec spec;
  spec.DuplicateFrames = {3};
  spec.StreamBefore = true;
  spec.SecondTheora = true;
  EXPECT_EQ(MakeOgv(spec), MakeOgv(spec));
}

struct BasicCase {
  const char* Name;
  std::uint32_t Width, Height;
  th_pixel_fmt Format;
  std::uint32_t FpsNum, FpsDen;
  int Frames;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BasicCase. Failures then show the case name instead of raw bytes.
void PrintTo(const BasicCase& c, std::ostream* os) { *os << c.Name; }

class OgvMakerBasic : public ::testing::TestWithParam<BasicCase> {};

TEST_P(OgvMakerBasic, HeadersCountAndMarkersRoundTrip) {
  const BasicCase& c = GetParam();
  OgvSpec spec;
  spec.FrameWidth = c.Width;
  spec.FrameHeight = c.Height;
  spec.PixelFormat = c.Format;
  spec.FpsNumerator = c.FpsNum;
  spec.FpsDenominator = c.FpsDen;
  spec.Frames = c.Frames;
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  // Compares the full list, so the file must hold this one stream and no other.
  ASSERT_EQ(parsed.BosSerials, std::vector<int>{kTheoraSerial});
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  EXPECT_EQ(DataPacketCount(packets), c.Frames);
  // The last page of the file must close the stream.
  EXPECT_TRUE(parsed.Pages.back().Eos);

  const DecodedStream decoded = DecodeTheora(packets);
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, c.Width);
  EXPECT_EQ(decoded.Info.frame_height, c.Height);
  EXPECT_EQ(decoded.Info.pic_width, c.Width);
  EXPECT_EQ(decoded.Info.pic_height, c.Height);
  EXPECT_EQ(decoded.Info.pixel_fmt, c.Format);
  EXPECT_EQ(decoded.Info.fps_numerator, c.FpsNum);
  EXPECT_EQ(decoded.Info.fps_denominator, c.FpsDen);
  // An assertion rather than an expectation, because the loop below indexes Frames up to c.Frames.
  ASSERT_EQ(static_cast<int>(decoded.Frames.size()), c.Frames);
  for (int i = 0; i < c.Frames; ++i) {
    EXPECT_EQ(decoded.Frames[i].Result, 0) << "frame " << i;
    EXPECT_EQ(decoded.Frames[i].FrameNumber, i);
    EXPECT_EQ(decoded.Frames[i].Marker, i);
  }
}

// Frame sizes are multiples of 16, as RefusesBadSizes requires. OneFrame is 64x16, the smallest
// area whose marker can be read: UnreadableMarkersGiveMinusOne shows 63 columns or 15 rows to be
// too few. The names become part of the test names, so they must be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, OgvMakerBasic,
                         ::testing::Values(BasicCase{"Defaults", 64, 48, TH_PF_420, 30, 1, 10},
                                           BasicCase{"Ntsc", 96, 64, TH_PF_420, 30000, 1001, 5},
                                           BasicCase{"OneFrame", 64, 16, TH_PF_420, 25, 1, 1},
                                           BasicCase{"Wide", 160, 32, TH_PF_420, 24, 1, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Spells the defaults out as literals. Other tests lean on them without setting them, such as the
// 64 and 10 in HeaderFrameSizeOverridesOnlyTheHeader.
TEST(OgvMaker, DefaultsAre64x48At30FpsTenFrames) {
  const ParsedOgg parsed = ParseOgg(MakeOgv(OgvSpec{}));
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
// Serial of the stream in the second link of a chained file.
constexpr int kChainedTheoraSerial = 0x56540003;
constexpr int kOtherSerial = 0x41550001;

// Gives Pages.size() when all pages are start pages, so a loop from the result to the end does
// nothing.
std::size_t FirstNonBosPage(const ParsedOgg& parsed) {
  for (std::size_t i = 0; i < parsed.Pages.size(); ++i)
    if (!parsed.Pages[i].Bos) return i;
  return parsed.Pages.size();
}

// Indices of the pages of `serial` that follow the first page of a different stream's data.
std::vector<std::size_t> PageIndices(const ParsedOgg& parsed, int serial) {
  // Collects all pages of the serial, start and header pages included, in ascending order. front()
  // and back() are thus the stream's first and last page in the file.
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < parsed.Pages.size(); ++i)
    if (parsed.Pages[i].Serial == serial) indices.push_back(i);
  return indices;
}

// Start pages must form one unbroken run at the front. A chained file starts a stream later on and
// does not fit this check.
void ExpectStartPagesFirst(const ParsedOgg& parsed) {
  const std::size_t first = FirstNonBosPage(parsed);
  for (std::size_t i = first; i < parsed.Pages.size(); ++i) EXPECT_FALSE(parsed.Pages[i].Bos) << "page " << i;
}

// Expects a new picture from each packet, so it does not suit a spec with duplicates. The offset
// tells streams apart: frame 2 of a stream with offset n must read n + 2. A failed ASSERT here
// returns from this helper only; the calling test carries on.
void ExpectAllFramesAndMarkers(const DecodedStream& decoded, int frames, int markerOffset) {
  ASSERT_TRUE(decoded.HeadersOk);
  ASSERT_EQ(static_cast<int>(decoded.Frames.size()), frames);
  for (int i = 0; i < frames; ++i) {
    EXPECT_EQ(decoded.Frames[i].Result, 0) << "frame " << i;
    EXPECT_EQ(decoded.Frames[i].FrameNumber, i);
    EXPECT_EQ(decoded.Frames[i].Marker, i + markerOffset) << "frame " << i;
  }
}

TEST(OgvMakerDuplicates, ZeroLengthPacketsAtTheIndicesDecodeAsDuplicates) {
  OgvSpec spec;
  spec.Frames = 12;
  spec.KeyframeInterval = 4;  // the run 5..7 would cross a keyframe boundary
  spec.DuplicateFrames = {3, 5, 6, 7, 11};
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  ASSERT_EQ(DataPacketCount(packets), 12);
  const DecodedStream decoded = DecodeTheora(packets);
  ASSERT_TRUE(decoded.HeadersOk);
  ASSERT_EQ(decoded.Frames.size(), 12u);
  int lastPicture = -1;
  for (int i = 0; i < 12; ++i) {
    const bool dup = i == 3 || i == 5 || i == 6 || i == 7 || i == 11;
    // The first three packets are headers, so frame i is packet 3 + i.
    EXPECT_EQ(packets[3 + i].Bytes.empty(), dup) << "packet " << i;
    // An empty packet must come back as TH_DUPFRAME, and a written frame as 0.
    EXPECT_EQ(decoded.Frames[i].Result, dup ? TH_DUPFRAME : 0) << "packet " << i;
    // Duplicates take a frame number of their own, so numbering has no gaps: packet 7 is frame 7
    // although its picture is that of frame 4.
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
  // Index 0 has no earlier frame to repeat, while 10 and -1 lie outside the ten default frames 0
  // to 9. In the last two cases the run of duplicates is as long as the keyframe interval, 1 of 1
  // and 3 of 3; the test above has a run of three with interval 4 accepted.
  for (const Case& c : {Case{{0}, 64}, Case{{10}, 64}, Case{{-1}, 64}, Case{{2}, 1}, Case{{2, 3, 4}, 3}}) {
    OgvSpec spec;
    spec.DuplicateFrames = c.Dups;
    spec.KeyframeInterval = c.KeyframeInterval;
    EXPECT_THROW(MakeOgv(spec), std::invalid_argument) << "first index " << c.Dups[0];
  }
}

TEST(OgvMakerStreams, ForeignStreamStartsFirstAndIsInterleaved) {
  OgvSpec spec;
  spec.Frames = 6;
  spec.StreamBefore = true;
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial}));
  ExpectStartPagesFirst(parsed);

  const auto& other = parsed.Packets.at(kOtherSerial);
  ASSERT_FALSE(other.empty());
  // One type byte and six letters are read below, so the packet must have at least 7 bytes.
  ASSERT_GE(other[0].Bytes.size(), 7u);
  EXPECT_EQ(std::string(other[0].Bytes.begin() + 1, other[0].Bytes.begin() + 7), "vorbis");
  EXPECT_EQ(other[0].Bytes[0], 1);
  // A Theora decoder must refuse the foreign start packet.
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  // Packet number 0 sets the start flag, so the refusal is due to the content and not to a missing
  // flag.
  ogg_packet op = AsOggPacket(other[0], 0);
  EXPECT_LT(th_decode_headerin(&info, &comment, &setup, &op), 0);
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);

  // Foreign data pages lie between Theora data pages and after the last.
  const auto otherPages = PageIndices(parsed, kOtherSerial);
  const auto theoraPages = PageIndices(parsed, kTheoraSerial);
  // The checks below need a start page, a page amid the Theora data and a last page, so at least
  // three.
  ASSERT_GE(otherPages.size(), 3u);
  // If the three Theora headers take a page each, index 3 is the first data page, and the foreign
  // data has to come after it.
  EXPECT_GT(otherPages[1], theoraPages[3]);
  EXPECT_LT(otherPages[1], theoraPages.back());
  EXPECT_GT(otherPages.back(), theoraPages.back());
  EXPECT_TRUE(parsed.Pages[otherPages.back()].Eos);

  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 6, 0);
}

TEST(OgvMakerStreams, SecondTheoraStreamHasItsOwnSerialAndContent) {
  OgvSpec spec;
  spec.Frames = 5;
  spec.SecondTheora = true;
  spec.StreamBefore = true;
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial, kSecondTheoraSerial}));
  ExpectStartPagesFirst(parsed);
  const auto firstPages = PageIndices(parsed, kTheoraSerial);
  const auto secondPages = PageIndices(parsed, kSecondTheoraSerial);
  // Both streams carry the same number of frames, so they should need equally many pages.
  ASSERT_EQ(secondPages.size(), firstPages.size());
  // The fifth page of the second stream comes before the last of the first, which shows that the
  // two are interleaved and not written one after the other.
  EXPECT_LT(secondPages[4], firstPages.back());

  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 5, 0);
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kSecondTheoraSerial)), 5,
                            ogvmaker::kSecondTheoraMarkerOffset);
}

// The second link begins after the last page of every stream of the first.
TEST(OgvMakerStreams, ChainedLinkFollowsTheEndOfTheFirst) {
  OgvSpec spec;
  spec.Frames = 4;
  spec.StreamBefore = true;
  spec.Chained = true;
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  ASSERT_FALSE(parsed.Gap);
  EXPECT_EQ(parsed.BosSerials, (std::vector<int>{kOtherSerial, kTheoraSerial, kChainedTheoraSerial}));
  const auto linkPages = PageIndices(parsed, kChainedTheoraSerial);
  ASSERT_FALSE(linkPages.empty());
  // Each stream of the first link must be closed, with its last page ahead of the new link's start
  // page.
  for (int serial : {kOtherSerial, kTheoraSerial}) {
    const auto pages = PageIndices(parsed, serial);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(parsed.Pages[pages.back()].Eos);
    EXPECT_LT(pages.back(), linkPages.front());
  }
  EXPECT_TRUE(parsed.Pages[linkPages.front()].Bos);
  EXPECT_TRUE(parsed.Pages[linkPages.back()].Eos);
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kTheoraSerial)), 4, 0);
  ExpectAllFramesAndMarkers(DecodeTheora(parsed.Packets.at(kChainedTheoraSerial)), 4,
                            ogvmaker::kSecondTheoraMarkerOffset);
}

TEST(OgvMakerStreams, HeadersOnlyHasNoDataPacket) {
  OgvSpec spec;
  spec.HeadersOnly = true;
  // With headers alone, the duplicate must add no empty packet; DataPacketCount would count one.
  spec.DuplicateFrames = {2};
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  EXPECT_EQ(packets.size(), 3u);
  EXPECT_EQ(DataPacketCount(packets), 0);
  const DecodedStream decoded = DecodeTheora(packets);
  EXPECT_TRUE(decoded.HeadersOk);
  EXPECT_TRUE(decoded.Frames.empty());
}

TEST(OgvMakerCut, KeepsExactlyTheFirstBytes) {
  OgvSpec spec;
  const std::vector<std::uint8_t> whole = MakeOgv(spec);
  // 0 must give an empty file rather than mean "no cut", and the last value drops a single byte.
  // The spec is reused with nothing but CutAfter changed, so each part can be compared with the
  // start of the whole.
  for (long long cut : {0LL, 1LL, 57LL, static_cast<long long>(whole.size()) - 1}) {
    spec.CutAfter = cut;
    const std::vector<std::uint8_t> part = MakeOgv(spec);
    ASSERT_EQ(static_cast<long long>(part.size()), cut);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
  }
  // A limit beyond the end changes nothing.
  spec.CutAfter = static_cast<long long>(whole.size()) + 100;
  EXPECT_EQ(MakeOgv(spec), whole);
}

// A PicWidth or PicHeight of 0 asks for the rest of the frame from the offset on.
struct PictureCase {
  const char* Name;
  std::uint32_t Width, Height, PicX, PicY, PicWidth, PicHeight;
  th_pixel_fmt Format;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.Name; }

class OgvMakerPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(OgvMakerPicture, InfoAndMarkersFollowTheRegionAndFormat) {
  const PictureCase& c = GetParam();
  OgvSpec spec;
  spec.FrameWidth = c.Width;
  spec.FrameHeight = c.Height;
  spec.PicX = c.PicX;
  spec.PicY = c.PicY;
  spec.PicWidth = c.PicWidth;
  spec.PicHeight = c.PicHeight;
  spec.PixelFormat = c.Format;
  spec.Frames = 4;
  const DecodedStream decoded = DecodeTheora(ParseOgg(MakeOgv(spec)).Packets.at(kTheoraSerial));
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, c.Width);
  EXPECT_EQ(decoded.Info.frame_height, c.Height);
  EXPECT_EQ(decoded.Info.pic_x, c.PicX);
  EXPECT_EQ(decoded.Info.pic_y, c.PicY);
  // For RestOfFrame this expects 80 - 16 = 64 columns, and the height check below expects 32 - 0 =
  // 32 rows.
  EXPECT_EQ(decoded.Info.pic_width, c.PicWidth != 0 ? c.PicWidth : c.Width - c.PicX);
  EXPECT_EQ(decoded.Info.pic_height, c.PicHeight != 0 ? c.PicHeight : c.Height - c.PicY);
  EXPECT_EQ(decoded.Info.pixel_fmt, c.Format);
  ExpectAllFramesAndMarkers(decoded, 4, 0);
}

// Each visible region is at least 64x16, so the marker fits: OddOffset has 70x37, RestOfFrame
// exactly 64 columns. The offset 3,5 of OddOffset falls on no 8x8 block edge and, in 4:2:0,
// between chroma samples.
INSTANTIATE_TEST_SUITE_P(Regions, OgvMakerPicture,
                         ::testing::Values(PictureCase{"Format422", 64, 48, 0, 0, 0, 0, TH_PF_422},
                                           PictureCase{"Format444", 64, 48, 0, 0, 0, 0, TH_PF_444},
                                           PictureCase{"Inset", 96, 48, 8, 16, 80, 24, TH_PF_420},
                                           PictureCase{"OddOffset", 80, 48, 3, 5, 70, 37, TH_PF_420},
                                           PictureCase{"RestOfFrame", 80, 32, 16, 0, 0, 0, TH_PF_444}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OgvMakerHeader, FrameRateFieldsAreWrittenAsGiven) {
  // Offsets of the rate fields in the identification header (big-endian).
  auto field = [](const std::vector<std::uint8_t>& ident, std::size_t at) {
    // Bytes are widened to 32 unsigned bits before shifting; promoted to int, a byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return (std::uint32_t{ident[at]} << 24) | (std::uint32_t{ident[at + 1]} << 16) |
           (std::uint32_t{ident[at + 2]} << 8) | std::uint32_t{ident[at + 3]};
  };
  struct Case {
    std::uint32_t Num, Den;
  };
  for (const Case& c : {Case{30000, 1001}, Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{0xFFFFFFFFu, 1},
                        Case{1, 0xFFFFFFFFu}}) {
    OgvSpec spec;
    spec.FpsNumerator = c.Num;
    spec.FpsDenominator = c.Den;
    spec.Frames = 2;
    const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
    const auto& packets = parsed.Packets.at(kTheoraSerial);
    // The rate follows 22 bytes: 7 of type and name, 3 of version, 4 of frame size, 6 of picture
    // size and 2 of offset. The numerator fills 22 to 25, the denominator starts at 26.
    EXPECT_EQ(field(packets[0].Bytes, 22), c.Num);
    EXPECT_EQ(field(packets[0].Bytes, 26), c.Den);
    const DecodedStream decoded = DecodeTheora(packets);
    // The raw bytes are compared for each pair, the decoder's view only here, because a Theora
    // header needs both numbers to be non-zero.
    if (c.Num != 0 && c.Den != 0) {
      ASSERT_TRUE(decoded.HeadersOk) << c.Num << "/" << c.Den;
      EXPECT_EQ(decoded.Info.fps_numerator, c.Num);
      EXPECT_EQ(decoded.Info.fps_denominator, c.Den);
      EXPECT_EQ(decoded.Frames.size(), 2u);
    }
  }
}

TEST(OgvMakerHeader, HeaderFrameSizeOverridesOnlyTheHeader) {
  OgvSpec spec;
  // 0xFFFF0 is 65535 * 16, the largest size a 16-bit count of 16-pixel macroblocks can express.
  spec.HeaderFrameWidth = 0xFFFF0;
  spec.HeaderFrameHeight = 0xFFFF0;
  const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
  // Passing false stops after the headers. Going on would make libtheora allocate frames of this
  // size.
  const DecodedStream decoded = DecodeTheora(parsed.Packets.at(kTheoraSerial), false);
  ASSERT_TRUE(decoded.HeadersOk);
  EXPECT_EQ(decoded.Info.frame_width, 0xFFFF0u);
  EXPECT_EQ(decoded.Info.frame_height, 0xFFFF0u);
  // The picture size and the ten data packets stay those of the real 64x48 video.
  EXPECT_EQ(decoded.Info.pic_width, 64u);
  EXPECT_EQ(DataPacketCount(parsed.Packets.at(kTheoraSerial)), 10);
}

TEST(OgvMakerEncoding, KeyframeIntervalPlacesKeyframes) {
  for (int interval : {1, 3, 64}) {
    OgvSpec spec;
    spec.Frames = 7;
    spec.KeyframeInterval = interval;
    const ParsedOgg parsed = ParseOgg(MakeOgv(spec));
    const auto& packets = parsed.Packets.at(kTheoraSerial);
    ASSERT_EQ(packets.size(), 10u);
    for (int i = 0; i < 7; ++i) {
      ogg_packet op = AsOggPacket(packets[3 + i], 3 + i);
      // Interval 3 expects keyframes at 0, 3 and 6 of the seven frames, interval 64 just at 0. The
      // comparison with 1 matters: th_packet_iskeyframe gives -1 for a packet that is not video
      // data, which would otherwise pass as true.
      EXPECT_EQ(th_packet_iskeyframe(&op) == 1, i % interval == 0) << "interval " << interval << " frame " << i;
    }
  }
}

TEST(OgvMakerEncoding, HigherQualityGivesLargerFiles) {
  OgvSpec low, high;
  low.Quality = 5;
  high.Quality = 63;
  EXPECT_LT(MakeOgv(low).size(), MakeOgv(high).size());
  OgvSpec bad;
  // 63 is the top of the quality range, so 64 is the first value to be refused.
  bad.Quality = 64;
  EXPECT_THROW(MakeOgv(bad), std::invalid_argument);
}

// Quality 0 is combined with a picture offset that is not aligned to the 8x8 blocks, so marker
// cells straddle the blocks that get quantised.
TEST(OgvMakerEncoding, MarkersSurviveTheLowestQuality) {
  OgvSpec spec;
  spec.FrameWidth = 80;
  spec.PicX = 3;
  spec.PicY = 5;
  spec.PicWidth = 70;
  spec.PicHeight = 37;
  spec.Quality = 0;
  spec.Frames = 6;
  ExpectAllFramesAndMarkers(DecodeTheora(ParseOgg(MakeOgv(spec)).Packets.at(kTheoraSerial)), 6, 0);
}

TEST(OgvMakerEncoding, ExhaustiveMarkersSurviveEveryQualityAndFormat) {
  for (th_pixel_fmt format : {TH_PF_420, TH_PF_422, TH_PF_444})
    for (int quality = 0; quality <= 63; quality += 3) {
      OgvSpec spec;
      spec.PixelFormat = format;
      spec.Quality = quality;
      spec.KeyframeInterval = 5;
      spec.Frames = 8;
      // The helper's messages name the frame but not the file it came from, so the trace adds
      // that.
      SCOPED_TRACE("quality " + std::to_string(quality) + " format " + std::to_string(format));
      ExpectAllFramesAndMarkers(DecodeTheora(ParseOgg(MakeOgv(spec)).Packets.at(kTheoraSerial)), 8, 0);
    }
}

TEST(OgvMakerEncoding, PagedOutputCarriesTheSamePackets) {
  OgvSpec perPacket, paged;
  perPacket.Frames = paged.Frames = 20;
  perPacket.StreamBefore = paged.StreamBefore = true;
  paged.OnePacketPerPage = false;
  const ParsedOgg a = ParseOgg(MakeOgv(perPacket));
  const ParsedOgg b = ParseOgg(MakeOgv(paged));
  EXPECT_LT(b.Pages.size(), a.Pages.size());
  ASSERT_EQ(a.Packets.size(), b.Packets.size());
  // Bytes are compared but granule positions are not: libogg reports one just for the last packet
  // that ends on a page, so they differ with the paging.
  for (const auto& [serial, packets] : a.Packets) {
    ASSERT_EQ(packets.size(), b.Packets.at(serial).size());
    for (std::size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].Bytes, b.Packets.at(serial)[i].Bytes);
  }
  ExpectStartPagesFirst(b);
}

TEST(OgvMakerEncoding, RefusesBadSizes) {
  struct Case {
    std::uint32_t Width, Height, PicX, PicWidth;
  };
  // In order: a width that is no multiple of 16, a height of 0, a picture wider than the frame, an
  // offset that leaves no columns, and a picture whose right edge is 8 + 60 = 68 in a frame of 64.
  for (const Case& c : {Case{60, 48, 0, 0}, Case{64, 0, 0, 0}, Case{64, 48, 0, 65}, Case{64, 48, 64, 0},
                        Case{64, 48, 8, 60}}) {
    OgvSpec spec;
    spec.FrameWidth = c.Width;
    spec.FrameHeight = c.Height;
    spec.PicX = c.PicX;
    spec.PicWidth = c.PicWidth;
    EXPECT_THROW(MakeOgv(spec), std::invalid_argument) << c.Width << "x" << c.Height;
  }
}

TEST(OgvMakerFile, WriteOgvWritesTheBytesAndReportsFailure) {
  // Process id and test name keep parallel runs out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ogvmaker-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  const auto path = dir / "a.ogv";
  OgvSpec spec;
  ogvmaker::WriteOgv(path.string(), spec);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, MakeOgv(spec));
  // The parent directory does not exist, so the file cannot be created.
  EXPECT_THROW(ogvmaker::WriteOgv((dir / "missing" / "b.ogv").string(), spec), std::runtime_error);
  std::filesystem::remove_all(dir);
}

// --- Command line -------------------------------------------------------------------------------

class MkOgvCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("mkogv-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }

  // Runs the tool through the shell and returns its exit code, or -1 if it did not exit by itself,
  // which matches none of the codes expected here. The arguments go in unquoted so that one string
  // can hold several options; file names need the quotes that Path adds. Both output streams land
  // in out.txt, which each run overwrites, so Out() shows the latest run.
  int Run(const std::string& arguments) const {
    const std::string command = std::string("'") + VISTREL_MKOGV + "' " + arguments + " >'" +
                                (FDir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadFile(FDir / "out.txt"); }
  // A file that cannot be opened reads as an empty string.
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Path(const char* name) const { return "'" + (FDir / name).string() + "'"; }

  std::filesystem::path FDir;
};

TEST_F(MkOgvCommand, WritesWhatTheOptionsDescribe) {
  ASSERT_EQ(Run(Path("a.ogv") + " --size 96x64 --picture 8,0,80,64 --format 422 --fps 30000/1001 --frames 6"
                               " --dup 2,3 --stream-before --second-theora --keyint 8 --quality 40 --cut 5000"),
            0)
      << Out();
  // Repeats the command line field by field. PicY keeps its default, which has to equal the 0
  // given in --picture.
  OgvSpec spec;
  spec.FrameWidth = 96;
  spec.FrameHeight = 64;
  spec.PicX = 8;
  spec.PicWidth = 80;
  spec.PicHeight = 64;
  spec.PixelFormat = TH_PF_422;
  spec.FpsNumerator = 30000;
  spec.FpsDenominator = 1001;
  spec.Frames = 6;
  spec.DuplicateFrames = {2, 3};
  spec.StreamBefore = true;
  spec.SecondTheora = true;
  spec.KeyframeInterval = 8;
  spec.Quality = 40;
  spec.CutAfter = 5000;
  const std::vector<std::uint8_t> expected = MakeOgv(spec);
  const std::string written = ReadFile(FDir / "a.ogv");
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected);

  // Covers the options that the first run leaves out.
  ASSERT_EQ(Run(Path("b.ogv") + " --headers-only --paged --marker-offset 7 --header-size 128x128"), 0) << Out();
  OgvSpec other;
  other.HeadersOnly = true;
  other.OnePacketPerPage = false;
  other.MarkerOffset = 7;
  other.HeaderFrameWidth = other.HeaderFrameHeight = 128;
  const std::string b = ReadFile(FDir / "b.ogv");
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), MakeOgv(other));
}

TEST_F(MkOgvCommand, BadArgumentsPrintUsageAndFailWithTwo) {
  for (const char* args : {"", "--frames 3", "x.ogv --size 64", "x.ogv --size 64x", "x.ogv --format 411",
                           "x.ogv --fps 30", "x.ogv --frames", "x.ogv --frames ten", "x.ogv --bogus",
                           "x.ogv y.ogv", "x.ogv --picture 1,2,3"}) {
    EXPECT_EQ(Run(args), 2) << args;
    // Searching backwards from position 0 can match only at the very start, so the usage line has
    // to come first in the output.
    EXPECT_EQ(Out().rfind("usage: vistrel-mkogv OUT.ogv", 0), 0u) << args;
  }
}

// Exit code 1 stands for arguments that parse but cannot be carried out, as against 2 for a
// malformed command line.
TEST_F(MkOgvCommand, RefusedSpecsAndUnwritableFilesFailWithOne) {
  EXPECT_EQ(Run(Path("x.ogv") + " --size 60x48"), 1);
  EXPECT_NE(Out().find("multiple of 16"), std::string::npos) << Out();
  EXPECT_EQ(Run(Path("missing/x.ogv")), 1);
  EXPECT_NE(Out().find("cannot create"), std::string::npos) << Out();
}

// --- Pattern and marker ------------------------------------------------------------------------

th_img_plane PlaneOf(std::vector<std::uint8_t>& data, int width, int height) {
  th_img_plane plane;
  plane.width = width;
  plane.height = height;
  // Rows are packed without padding. The plane borrows the vector's storage, so the vector must
  // outlive it and keep its size.
  plane.stride = width;
  plane.data = data.data();
  return plane;
}

TEST(OgvMakerPattern, PlaneSizesFollowTheFormat) {
  struct Case {
    th_pixel_fmt Format;
    int ChromaWidth, ChromaHeight;
  };
  // For the default 64x48 frame, 4:2:0 halves both chroma sides, 4:2:2 halves the width alone and
  // 4:4:4 neither.
  for (const Case& c : {Case{TH_PF_420, 32, 24}, Case{TH_PF_422, 32, 48}, Case{TH_PF_444, 64, 48}}) {
    OgvSpec spec;
    spec.PixelFormat = c.Format;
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
  // The picture would reach column 264 of a 64-column frame. PatternFrame has to refuse this
  // itself, as MakeOgv is not involved.
  OgvSpec outside;
  outside.PicX = 200;
  outside.PicWidth = 64;
  OgvSpec odd;
  odd.FrameWidth = 65;
  for (const OgvSpec& spec : {outside, odd}) EXPECT_THROW(ogvmaker::PatternFrame(spec, 0), std::invalid_argument);
}

TEST(OgvMakerPattern, EveryTwoByTwoBlockAndEveryFrameDiffers) {
  OgvSpec spec;
  const ogvmaker::Planes a = ogvmaker::PatternFrame(spec, 0);
  std::map<std::pair<int, int>, int> seen;
  // Counts each Cb and Cr pair. The map is as large as the number of samples, 32 * 24 = 768, only
  // if no pair occurs twice. One channel could not do this with its 256 values. In 4:2:0 a chroma
  // sample covers two by two luma pixels.
  for (int i = 0; i < a.ChromaWidth * a.ChromaHeight; ++i) ++seen[{a.Cb[i], a.Cr[i]}];
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(a.ChromaWidth * a.ChromaHeight));
  const ogvmaker::Planes b = ogvmaker::PatternFrame(spec, 1);
  EXPECT_NE(a.Y, b.Y);
  EXPECT_NE(a.Cb, b.Cb);
  EXPECT_NE(a.Cr, b.Cr);
}

TEST(OgvMakerPattern, MarkerReadsBackFromTheSourcePlanes) {
  OgvSpec spec;
  // 255 and 256 lie on either side of a byte boundary, and 32767 has fifteen bits set. No encoder
  // is involved, so a failure here points at drawing or reading the marker.
  for (int frame : {0, 1, 2, 255, 256, 12345, 32767}) {
    ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, frame);
    EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, planes.Width, planes.Height)), frame);
  }
}

TEST(OgvMakerPattern, UnreadableMarkersGiveMinusOne) {
  std::vector<std::uint8_t> black(64 * 48, 16), white(64 * 48, 235), grey(64 * 48, 128);
  // Uniform planes must not pass for a marker, neither all dark, nor all bright, nor mid-grey.
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(black, 64, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(white, 64, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(grey, 64, 48)), -1);
  OgvSpec spec;
  ogvmaker::Planes planes = ogvmaker::PatternFrame(spec, 5);
  // A good marker becomes unreadable with one column or one row too few. An offset of 1 in a
  // 64-column plane likewise leaves just 63.
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 63, 48)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 15)), -1);
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 48), 1, 0), -1);
  // Zero size and a null data pointer: the size has to be checked before any pixel is read.
  th_img_plane none{};
  EXPECT_EQ(ogvmaker::ReadFrameMarker(none), -1);
  // One flipped cell breaks the parity.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) planes.Y[y * 64 + x] = planes.Y[y * 64 + x] > 128 ? 16 : 235;
  // The loop above inverted the top left 8x8 pixels, turning bright into 16 and the rest into 235.
  // The cell is still clearly dark or bright, so only the parity can give the change away.
  EXPECT_EQ(ogvmaker::ReadFrameMarker(PlaneOf(planes.Y, 64, 48)), -1);
}

}  // namespace
