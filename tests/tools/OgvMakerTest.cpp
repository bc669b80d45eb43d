#include "tools/ogvmaker/OgvMaker.h"

#include <gtest/gtest.h>

#include <cstring>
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

struct PacketInfo {
  std::vector<std::uint8_t> Bytes;
  long long GranulePos = 0;
};

// The file as libogg sees it: its pages in order and every logical stream's packets.
struct ParsedOgg {
  std::vector<PageInfo> Pages;
  std::map<int, std::vector<PacketInfo>> Packets;
  std::vector<int> BosSerials;
  bool Gap = false;
};

ParsedOgg ParseOgg(const std::vector<std::uint8_t>& bytes) {
  ParsedOgg parsed;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  std::map<int, ogg_stream_state> streams;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    const int serial = ogg_page_serialno(&page);
    parsed.Pages.push_back({serial, ogg_page_bos(&page) != 0, ogg_page_eos(&page) != 0, ogg_page_granulepos(&page)});
    if (ogg_page_bos(&page)) parsed.BosSerials.push_back(serial);
    if (!streams.count(serial)) ogg_stream_init(&streams[serial], serial);
    ogg_stream_pagein(&streams[serial], &page);
    ogg_packet op;
    int r;
    while ((r = ogg_stream_packetout(&streams[serial], &op)) != 0) {
      if (r < 0) {
        parsed.Gap = true;
        continue;
      }
      parsed.Packets[serial].push_back({std::vector<std::uint8_t>(op.packet, op.packet + op.bytes), op.granulepos});
    }
  }
  for (auto& [serial, state] : streams) ogg_stream_clear(&state);
  ogg_sync_clear(&sync);
  return parsed;
}

ogg_packet AsOggPacket(const PacketInfo& p, long long packetNo) {
  ogg_packet op{};
  op.packet = const_cast<unsigned char*>(p.Bytes.data());
  op.bytes = static_cast<long>(p.Bytes.size());
  op.b_o_s = packetNo == 0;
  op.granulepos = p.GranulePos;
  op.packetno = packetNo;
  return op;
}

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

DecodedStream DecodeTheora(const std::vector<PacketInfo>& packets) {
  DecodedStream out;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  std::size_t next = 0;
  int headers = 0;
  for (; next < packets.size() && headers < 3; ++next) {
    ogg_packet op = AsOggPacket(packets[next], static_cast<long long>(next));
    if (th_decode_headerin(&info, &comment, &setup, &op) <= 0) break;
    ++headers;
  }
  out.HeadersOk = headers == 3;
  out.Info = info;
  if (out.HeadersOk) {
    th_dec_ctx* dec = th_decode_alloc(&info, setup);
    for (; next < packets.size(); ++next) {
      ogg_packet op = AsOggPacket(packets[next], static_cast<long long>(next));
      ogg_int64_t granule = -1;
      DecodedFrame frame;
      frame.Result = th_decode_packetin(dec, &op, &granule);
      frame.FrameNumber = th_granule_frame(dec, granule);
      if (frame.Result == 0) {
        th_ycbcr_buffer ycbcr;
        th_decode_ycbcr_out(dec, ycbcr);
        frame.Marker = ogvmaker::ReadFrameMarker(ycbcr[0], static_cast<int>(info.pic_x), static_cast<int>(info.pic_y));
      }
      out.Frames.push_back(frame);
    }
    th_decode_free(dec);
  }
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  return out;
}

int DataPacketCount(const std::vector<PacketInfo>& packets) {
  int count = 0;
  for (const PacketInfo& p : packets)
    if (p.Bytes.empty() || (p.Bytes[0] & 0x80) == 0) ++count;
  return count;
}

constexpr int kTheoraSerial = 0x56540001;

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
  ASSERT_EQ(parsed.BosSerials, std::vector<int>{kTheoraSerial});
  const auto& packets = parsed.Packets.at(kTheoraSerial);
  EXPECT_EQ(DataPacketCount(packets), c.Frames);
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
  ASSERT_EQ(static_cast<int>(decoded.Frames.size()), c.Frames);
  for (int i = 0; i < c.Frames; ++i) {
    EXPECT_EQ(decoded.Frames[i].Result, 0) << "frame " << i;
    EXPECT_EQ(decoded.Frames[i].FrameNumber, i);
    EXPECT_EQ(decoded.Frames[i].Marker, i);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OgvMakerBasic,
                         ::testing::Values(BasicCase{"Defaults", 64, 48, TH_PF_420, 30, 1, 10},
                                           BasicCase{"Ntsc", 96, 64, TH_PF_420, 30000, 1001, 5},
                                           BasicCase{"OneFrame", 64, 16, TH_PF_420, 25, 1, 1},
                                           BasicCase{"Wide", 160, 32, TH_PF_420, 24, 1, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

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

}  // namespace
