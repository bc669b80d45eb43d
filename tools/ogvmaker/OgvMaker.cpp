// SPDX-License-Identifier: BSD-3-Clause
#include "tools/ogvmaker/OgvMaker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace ogvmaker {
namespace {

// Fixed serial numbers keep the output byte-for-byte reproducible.
constexpr int kTheoraSerial = 0x56540001;
// Serials must differ between streams, since Ogg tells pages of different streams apart by them.
// Damage also relies on this to find the main Theora stream's pages.
constexpr int kSecondTheoraSerial = 0x56540002;
constexpr int kChainedTheoraSerial = 0x56540003;
constexpr int kOtherSerial = 0x41550001;

// Marker layout: 2 rows of 8 cells, 8x8 pixels each, at the picture's top-left corner.
constexpr int kMarkerCell = 8;
// With 8 columns and 2 rows the marker covers 64x16 pixels. DrawMarker skips smaller pictures and
// ReadFrameMarker returns -1 for them.
constexpr int kMarkerColumns = 8;
constexpr int kMarkerRows = 2;
constexpr int kMarkerBits = kMarkerColumns * kMarkerRows;  // 15 value bits + 1 parity bit
// 15 bits, so 32767. Numbers wrap past it: frame 32768 is marked as 0.
constexpr int kMarkerValueMask = (1 << (kMarkerBits - 1)) - 1;
// The two luma levels lie well outside the undecided band between 96 and 160 in ReadFrameMarker,
// which leaves room for coding loss.
constexpr std::uint8_t kMarkerDark = 16;
constexpr std::uint8_t kMarkerLight = 235;

// Byte offsets of fields in the Theora identification header.
constexpr std::size_t kIdentFrameMbWidth = 10;
constexpr std::size_t kIdentFrameMbHeight = 12;
constexpr std::size_t kIdentFpsNumerator = 22;
constexpr std::size_t kIdentFpsDenominator = 26;

// A packet with its own copy of the data. The memory behind an ogg_packet from the encoder belongs
// to the encoder and may be reused by its next call, while packets here are kept until muxing.
struct OwnedPacket {
  std::vector<std::uint8_t> Bytes;
  ogg_int64_t GranulePos = 0;
};

struct EncoderDeleter {
  void operator()(th_enc_ctx* enc) const { th_encode_free(enc); }
};
using EncoderPtr = std::unique_ptr<th_enc_ctx, EncoderDeleter>;

// Keeps only the bytes and the granule position. The start and end flags and the packet number are
// set anew by OggMuxStream::In. A zero-length packet, which stands for a duplicate frame, gives
// empty Bytes.
OwnedPacket CopyPacket(const ogg_packet& op) {
  OwnedPacket p;
  if (op.bytes > 0) {
    p.Bytes.assign(op.packet, op.packet + op.bytes);
  }
  p.GranulePos = op.granulepos;
  return p;
}

// Overwrites `width` bytes in place, highest byte first: 30000 with width 4 becomes 00 00 75 30.
// The bounds-checked at() throws if the header is shorter than the offset needs.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
  }
}

// A PicWidth of 0 means the rest of the frame right of PicX: frame width 320 with PicX 16 gives
// 304. The min keeps the unsigned subtraction from wrapping when PicX lies beyond the frame; the
// result is then 0, which ValidatePicture refuses.
std::uint32_t PicWidthOf(const OgvParams& spec) {
  return spec.PicWidth != 0 ? spec.PicWidth : spec.FrameWidth - std::min(spec.PicX, spec.FrameWidth);
}
std::uint32_t PicHeightOf(const OgvParams& spec) {
  return spec.PicHeight != 0 ? spec.PicHeight : spec.FrameHeight - std::min(spec.PicY, spec.FrameHeight);
}

[[noreturn]] void Fail(const char* what) { throw std::invalid_argument(std::string("ogvmaker: ") + what); }

// Kept apart from Validate because PatternFrame needs these checks too and can be called without
// MakeOgv. Its buffer sizes and marker positions depend on them.
void ValidatePicture(const OgvParams& spec) {
  auto fail = Fail;
  if (spec.FrameWidth == 0 || spec.FrameHeight == 0 || spec.FrameWidth % 16 != 0 || spec.FrameHeight % 16 != 0) {
    fail("frame size must be a positive multiple of 16");
  }
  // The header stores the frame size as a 16-bit count of 16-pixel blocks, so the largest size is
  // 65535 * 16 = 0xFFFF0. The header override sizes go into the same fields and share the limit.
  if (spec.FrameWidth > 0xFFFF0 || spec.FrameHeight > 0xFFFF0 || spec.HeaderFrameWidth > 0xFFFF0 ||
      spec.HeaderFrameHeight > 0xFFFF0) {
    fail("frame size too large");
  }
  // Each offset takes a single byte in the identification header.
  if (spec.PicX > 255 || spec.PicY > 255) {
    fail("picture offset must be at most 255");
  }
  // The sum is made in 64 bits because a 32-bit one could wrap: 16 + 4294967295 would become 15
  // and seem to fit.
  if (static_cast<std::uint64_t>(spec.PicX) + PicWidthOf(spec) > spec.FrameWidth ||
      static_cast<std::uint64_t>(spec.PicY) + PicHeightOf(spec) > spec.FrameHeight || PicWidthOf(spec) == 0 ||
      PicHeightOf(spec) == 0) {
    fail("picture region must lie inside the frame");
  }
  if (spec.PixelFormat != TH_PF_420 && spec.PixelFormat != TH_PF_422 && spec.PixelFormat != TH_PF_444) {
    fail("pixel format must be 4:2:0, 4:2:2 or 4:4:4");
  }
}

void Validate(const OgvParams& spec) {
  ValidatePicture(spec);
  auto fail = Fail;
  if (spec.Frames < 0) {
    fail("frame count must not be negative");
  }
  if (spec.KeyframeInterval < 1) {
    fail("keyframe interval must be at least 1");
  }
  if (spec.Quality < 0 || spec.Quality > 63) {
    fail("quality must be 0..63");
  }
  // Index 0 is refused because a duplicate repeats the frame before it. The range also keeps the
  // indexing in DataPackets inside its vector.
  for (int d : spec.DuplicateFrames) {
    if (d < 1 || d >= spec.Frames) {
      fail("duplicate frame index out of range (1..Frames-1)");
    }
  }
  if (spec.KeyframeGranuleShift < 0 || spec.KeyframeGranuleShift > 31) {
    fail("keyframe granule shift must be 0 (chosen) or 1..31");
  }
  // The low `shift` bits of a granule position count the frames since the last keyframe, so the
  // interval is bounded by 2^shift: shift 6 allows up to 64. The long long constant keeps shift 31
  // from overflowing an int.
  if (spec.KeyframeGranuleShift != 0 && spec.KeyframeInterval > (1LL << spec.KeyframeGranuleShift)) {
    fail("keyframe interval must not pass 2^shift");
  }
  // With HeadersOnly there are no data packets to hit, so any listed index is refused, even one
  // below Frames.
  for (const std::vector<int>* damaged : {&spec.DroppedPages, &spec.SpoiltPages}) {
    for (int packet : *damaged) {
      if (packet < 0 || packet >= spec.Frames || spec.HeadersOnly) {
        fail("damaged packet index out of range (0..Frames-1)");
      }
    }
  }
}

// One Theora logical stream's packets: three headers, then one packet per frame index.
class TheoraStreamEncoder {
public:
  // Sets up the encoder from an already validated spec. The exact rate and any false frame size
  // are not given to the encoder; PatchIdentification puts them into the finished header.
  explicit TheoraStreamEncoder(const OgvParams& spec) : FSpec(spec) {
    th_info info;
    th_info_init(&info);
    info.frame_width = spec.FrameWidth;
    info.frame_height = spec.FrameHeight;
    info.pic_width = PicWidthOf(spec);
    info.pic_height = PicHeightOf(spec);
    info.pic_x = spec.PicX;
    info.pic_y = spec.PicY;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = spec.PixelFormat;
    // The encoder refuses a zero rate; the exact fields are written into the header afterwards.
    info.fps_numerator = std::max<std::uint32_t>(spec.FpsNumerator, 1);
    info.fps_denominator = std::max<std::uint32_t>(spec.FpsDenominator, 1);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.target_bitrate = 0;
    info.quality = spec.Quality;
    // Without a chosen shift, starts at 6 and grows until the interval fits: an interval of 100
    // passes 64, so the shift becomes 7 (128).
    info.keyframe_granule_shift = spec.KeyframeGranuleShift != 0 ? spec.KeyframeGranuleShift : 6;
    while ((1 << info.keyframe_granule_shift) < spec.KeyframeInterval && info.keyframe_granule_shift < 31) {
      ++info.keyframe_granule_shift;
    }
    // Returns null when the parameters are refused. The encoder keeps its own copy of the
    // settings, so `info` can be cleared straight away.
    FEncoder.reset(th_encode_alloc(&info));
    th_info_clear(&info);
    if (!FEncoder) {
      throw std::invalid_argument("ogvmaker: the encoder refused the stream parameters");
    }

    ogg_uint32_t keyint = static_cast<ogg_uint32_t>(spec.KeyframeInterval);
    th_encode_ctl(FEncoder.get(), TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyint, sizeof keyint);
    // Asks for the highest speed level, which trades compression for encoding time. If the query
    // fails, the encoder stays at its default level.
    int maxSpeed = 0;
    if (th_encode_ctl(FEncoder.get(), TH_ENCCTL_GET_SPLEVEL_MAX, &maxSpeed, sizeof maxSpeed) == 0) {
      th_encode_ctl(FEncoder.get(), TH_ENCCTL_SET_SPLEVEL, &maxSpeed, sizeof maxSpeed);
    }
  }

  // Must run once, before DataPackets: the encoder hands out its headers first and takes frames
  // after that. The flush call returns one header at a time and 0 when none are left.
  std::vector<OwnedPacket> Headers() {
    th_comment comment;
    th_comment_init(&comment);
    std::vector<OwnedPacket> headers;
    ogg_packet op;
    int r;
    while ((r = th_encode_flushheader(FEncoder.get(), &comment, &op)) > 0) {
      headers.push_back(CopyPacket(op));
    }
    th_comment_clear(&comment);
    if (r < 0 || headers.size() != 3) {
      throw std::runtime_error("ogvmaker: the encoder gave no headers");
    }
    // Changes only the copied bytes. The encoder goes on with the real frame size, so a header
    // size set through HeaderFrameWidth or HeaderFrameHeight disagrees with the coded data.
    PatchIdentification(headers[0].Bytes);
    return headers;
  }

  // All data packets; a duplicate index yields a zero-length packet repeating the frame before.
  std::vector<OwnedPacket> DataPackets() {
    // Flags instead of a list make the order of DuplicateFrames and repeated entries irrelevant.
    std::vector<bool> isDup(static_cast<std::size_t>(FSpec.Frames), false);
    for (int d : FSpec.DuplicateFrames) {
      isDup[static_cast<std::size_t>(d)] = true;
    }
    std::vector<OwnedPacket> packets;
    for (int i = 0; i < FSpec.Frames; ++i) {
      if (isDup[static_cast<std::size_t>(i)]) {
        continue;
      }
      // Counts the run of duplicates right after frame i, because the encoder has to know it
      // before it gets the frame. With 5 frames and duplicates 2 and 3, frame 0 is encoded alone,
      // frame 1 with 2 repeats, 2 and 3 are skipped, and frame 4 is encoded alone: 5 packets.
      int dups = 0;
      while (i + 1 + dups < FSpec.Frames && isDup[static_cast<std::size_t>(i + 1 + dups)]) {
        ++dups;
      }
      EncodeFrame(i, dups, packets);
    }
    // Packet i must stand for frame i. Damage counts packets on that basis, and MakeOgv indexes
    // the second stream's packets with the first one's index.
    if (static_cast<int>(packets.size()) != FSpec.Frames) {
      throw std::runtime_error("ogvmaker: the encoder gave an unexpected number of packets");
    }
    return packets;
  }

private:
  // Encodes one pattern frame and appends its packet, followed by one empty packet for each of the
  // `dups` repeats.
  void EncodeFrame(int index, int dups, std::vector<OwnedPacket>& out) {
    // The count applies to the next frame submitted, so it is set before th_encode_ycbcr_in and
    // only when there is a run to announce.
    if (dups > 0 && th_encode_ctl(FEncoder.get(), TH_ENCCTL_SET_DUP_COUNT, &dups, sizeof dups) != 0) {
      throw std::invalid_argument("ogvmaker: a run of duplicates must be shorter than the keyframe interval");
    }
    // `buffer` only points into these vectors, so `planes` has to stay alive and unresized until
    // the frame has been submitted.
    Planes planes = PatternFrame(FSpec, index);
    th_ycbcr_buffer buffer;
    auto setPlane = [](th_img_plane& plane, int w, int h, std::vector<std::uint8_t>& data) {
      plane.width = w;
      plane.height = h;
      plane.stride = w;
      plane.data = data.data();
    };
    setPlane(buffer[0], planes.Width, planes.Height, planes.Y);
    setPlane(buffer[1], planes.ChromaWidth, planes.ChromaHeight, planes.Cb);
    setPlane(buffer[2], planes.ChromaWidth, planes.ChromaHeight, planes.Cr);
    if (th_encode_ycbcr_in(FEncoder.get(), buffer) != 0) {
      throw std::runtime_error("ogvmaker: the encoder refused a frame");
    }
    ogg_packet op;
    // Drains every packet before the next frame goes in. The last-frame flag stays 0 here because
    // the end of the stream is marked later, by OggMuxStream.
    while (th_encode_packetout(FEncoder.get(), 0, &op) > 0) {
      out.push_back(CopyPacket(op));
    }
  }

  // The rate is written exactly as given, zero included, although the encoder was given at least
  // 1. A header size of 0 leaves the real one in place; others are divided by 16 and rounded down,
  // so 650 is stored as 40.
  void PatchIdentification(std::vector<std::uint8_t>& ident) const {
    PutBigEndian(ident, kIdentFpsNumerator, FSpec.FpsNumerator, 4);
    PutBigEndian(ident, kIdentFpsDenominator, FSpec.FpsDenominator, 4);
    if (FSpec.HeaderFrameWidth != 0) {
      PutBigEndian(ident, kIdentFrameMbWidth, FSpec.HeaderFrameWidth / 16, 2);
    }
    if (FSpec.HeaderFrameHeight != 0) {
      PutBigEndian(ident, kIdentFrameMbHeight, FSpec.HeaderFrameHeight / 16, 2);
    }
  }

  OgvParams FSpec;
  EncoderPtr FEncoder;
};

// Skeleton's "fishead" packet: version 3.0, presentation and base time 0/1000, no UTC.
std::vector<std::uint8_t> SkeletonHead() {
  std::vector<std::uint8_t> head = {'f', 'i', 's', 'h', 'e', 'a', 'd', 0, 3, 0, 0, 0};
  // Skeleton numbers are little-endian, unlike the Theora header fields that PutBigEndian writes.
  const auto append64 = [&](std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      head.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  };
  // Writes two numerator and denominator pairs, 32 bytes after the 12 above. The 20 zero bytes
  // that follow make the packet 64 bytes long.
  for (int time = 0; time < 2; ++time) {
    append64(0);
    append64(1000);
  }
  head.resize(head.size() + 20);
  return head;
}

// A stand-in for a foreign stream's start packet: its codec's identification header
// (Vorbis, Opus, Skeleton), which a Theora decoder refuses, or bytes no codec claims. The
// data packets after it are small and the same for every kind.
OwnedPacket OtherIdentification(ForeignStream kind) {
  static const std::uint8_t kVorbis[] = {0x01, 'v',  'o', 'r', 'b',  'i',  's', 0, 0, 0, 0,     // version 0
                                         1,                                                     // channels
                                         0x44, 0xAC, 0,   0,                                    // 44100 Hz
                                         0,    0,    0,   0,   0x00, 0xFA, 0,   0, 0, 0, 0, 0,  // bit rates
                                         0xB8, 0x01};                                           // blocks, framing
  static const std::uint8_t kOpus[] = {'O',  'p',  'u', 's', 'H', 'e', 'a', 'd',
                                       1,                   // version
                                       1,                   // channels
                                       0x38, 0x01,          // pre-skip 312
                                       0x80, 0xBB, 0,   0,  // 48000 Hz
                                       0,    0,             // gain
                                       0};                  // mapping family
  static const std::uint8_t kUnknown[] = {'V', 'S', 'T', 'L', 'd', 'a', 't', 'a', 0, 1};
  // GranulePos stays 0, as is usual for header packets.
  OwnedPacket p;
  switch (kind) {
    case ForeignStream::Vorbis:
      p.Bytes.assign(std::begin(kVorbis), std::end(kVorbis));
      break;
    case ForeignStream::Opus:
      p.Bytes.assign(std::begin(kOpus), std::end(kOpus));
      break;
    case ForeignStream::Skeleton:
      p.Bytes = SkeletonHead();
      break;
    case ForeignStream::Unknown:
      p.Bytes.assign(std::begin(kUnknown), std::end(kUnknown));
      break;
  }
  return p;
}

OwnedPacket OtherData(int index) {
  OwnedPacket p;
  p.Bytes.resize(24);
  for (std::size_t i = 0; i < p.Bytes.size(); ++i) {
    // Clearing the low bit makes every byte even. Vorbis header packets begin with an odd byte, so
    // none of these can pass for one. For index 1 the bytes start 30, 38, 44.
    p.Bytes[i] = static_cast<std::uint8_t>((index * 31 + static_cast<int>(i) * 7) & 0xFE);
  }
  // Rises by 1024 with each packet, starting at 1024 for index 0, so positions in the foreign
  // stream never go back.
  p.GranulePos = static_cast<ogg_int64_t>(index + 1) * 1024;
  return p;
}

// One logical stream of the output. It collects packets in libogg's state and appends finished
// pages to the `out` its caller passes, so streams are interleaved simply by the order of the
// calls. The state owns heap memory that the destructor frees, which is why copying is disabled.
class OggMuxStream {
public:
  OggMuxStream(int serial, bool onePacketPerPage) : FOnePacketPerPage(onePacketPerPage) {
    ogg_stream_init(&FState, serial);
  }
  ~OggMuxStream() { ogg_stream_clear(&FState); }
  OggMuxStream(const OggMuxStream&) = delete;
  OggMuxStream& operator=(const OggMuxStream&) = delete;

  // Headers always end their page, so data starts on a fresh page as the format asks.
  void Header(const OwnedPacket& p, std::vector<std::uint8_t>& out) {
    In(p, false);
    Flush(out);
  }
  // `last` sets the end-of-stream flag and forces the page out. Otherwise, with several packets to
  // a page, pageout gives a page only once libogg has gathered enough data, so a packet may wait
  // here for later calls.
  void Data(const OwnedPacket& p, bool last, std::vector<std::uint8_t>& out) {
    In(p, last);
    if (FOnePacketPerPage || last) {
      Flush(out);
    } else {
      ogg_page page;
      while (ogg_stream_pageout(&FState, &page) > 0) {
        Append(page, out);
      }
    }
  }
  // Forces out whatever is pending, however little. With nothing pending it adds no page.
  void Flush(std::vector<std::uint8_t>& out) {
    ogg_page page;
    while (ogg_stream_flush(&FState, &page) > 0) {
      Append(page, out);
    }
  }

private:
  void In(const OwnedPacket& p, bool last) {
    ogg_packet op{};
    // The cast is only for the C interface: packetin copies the bytes and does not write to them.
    op.packet = const_cast<unsigned char*>(p.Bytes.data());
    op.bytes = static_cast<long>(p.Bytes.size());
    // The first packet put into the stream carries the start flag, so the identification header
    // has to be the first one passed in.
    op.b_o_s = FPacketNo == 0 ? 1 : 0;
    op.e_o_s = last ? 1 : 0;
    op.granulepos = p.GranulePos;
    op.packetno = FPacketNo++;
    if (op.packet == nullptr) {
      op.packet = &FEmpty;  // libogg copies from the pointer even for 0 bytes
    }
    ogg_stream_packetin(&FState, &op);
  }
  // A page's header and body are separate pieces of memory inside the stream state and are good
  // only until its next call, so both are copied at once.
  static void Append(const ogg_page& page, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }

  ogg_stream_state FState;
  bool FOnePacketPerPage;
  ogg_int64_t FPacketNo = 0;
  unsigned char FEmpty = 0;
};

std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// One bit of a frame's mark: the 15 low bits of its number, then an odd-parity bit, so that a
// flat picture never reads as a marker.
bool MarkerBit(const OgvParams& spec, int frame, int bit) {
  // The mask also brings negative sums into range: -1 becomes 32767.
  const int value = (frame + spec.MarkerOffset) & kMarkerValueMask;
  if (bit < kMarkerBits - 1) {
    return ((value >> bit) & 1) != 0;
  }
  // The parity bit is on when the value has an even number of ones, so the total is odd. Value 5
  // has two ones, the bit is on, and three cells are light.
  return std::popcount(static_cast<unsigned>(value)) % 2 == 0;
}

// Writes over the luma pattern only; chroma is left alone. A picture under 64x16 gets no marker,
// since the cells would run past its edge.
void DrawMarker(const OgvParams& spec, int frame, Planes& planes) {
  const int x0 = static_cast<int>(spec.PicX), y0 = static_cast<int>(spec.PicY);
  const int markerWidth = kMarkerColumns * kMarkerCell, markerHeight = kMarkerRows * kMarkerCell;
  if (PicWidthOf(spec) < static_cast<std::uint32_t>(markerWidth) ||
      PicHeightOf(spec) < static_cast<std::uint32_t>(markerHeight)) {
    return;
  }
  for (int bit = 0; bit < kMarkerBits; ++bit) {
    const bool on = MarkerBit(spec, frame, bit);
    // Bits run left to right, then down: bit 11 is column 3 of row 1, so its cell starts 24 pixels
    // right of and 8 below the picture's corner.
    const int cx = x0 + (bit % kMarkerColumns) * kMarkerCell, cy = y0 + (bit / kMarkerColumns) * kMarkerCell;
    for (int y = cy; y < cy + kMarkerCell; ++y) {
      std::fill_n(planes.Y.begin() + y * planes.Width + cx, kMarkerCell, on ? kMarkerLight : kMarkerDark);
    }
  }
}

// An Ogg page's place in a file and what it holds, read from its header.
struct PageAt {
  std::size_t Offset = 0;
  std::size_t HeaderSize = 0;
  std::size_t BodySize = 0;
  std::uint32_t Serial = 0;
  // A packet that continues on a later page is counted there, not here, so a page in the middle of
  // a long packet has 0.
  int PacketsEnded = 0;  // lacing values below 255: the packets that end on the page
};

// The pages of a file the maker wrote, in order (every page is whole and well formed).
std::vector<PageAt> ReadPages(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kSerialOffset = 14;
  constexpr std::size_t kSegmentsOffset = 26;
  std::vector<PageAt> pages;
  // The condition makes sure the segment count can be read. The rest of the page is taken to be
  // there, so this must see the output before it is cut.
  for (std::size_t at = 0; at + kSegmentsOffset < bytes.size();) {
    PageAt page;
    page.Offset = at;
    const std::size_t segments = bytes[at + kSegmentsOffset];
    page.HeaderSize = kSegmentsOffset + 1 + segments;
    // Each lacing value is a body length of up to 255, and a value below 255 closes a packet. A
    // 600-byte packet has 255, 255 and 90: 600 body bytes, one packet ended.
    for (std::size_t i = 0; i < segments; ++i) {
      const std::uint8_t lacing = bytes[at + kSegmentsOffset + 1 + i];
      page.BodySize += lacing;
      page.PacketsEnded += lacing < 255 ? 1 : 0;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // The serial is stored lowest byte first.
      page.Serial |= std::uint32_t{bytes[at + kSerialOffset + i]} << (8 * i);
    }
    pages.push_back(page);
    at += page.HeaderSize + page.BodySize;
  }
  return pages;
}

// Leaves out, or spoils, the Theora stream's pages on which the listed data packets end.
// A spoilt page keeps its length and its checksum, with one byte of its body flipped (of
// its checksum when it has no body).
std::vector<std::uint8_t> Damage(const std::vector<std::uint8_t>& bytes, const OgvParams& spec) {
  constexpr int kHeaderPackets = 3;
  constexpr std::size_t kChecksumOffset = 22;
  // True if a listed packet is in [first, first + count). A page that ends no packet has count 0
  // and never matches, so of a packet spread over several pages only the last page is hit.
  const auto lists = [](const std::vector<int>& packets, int first, int count) {
    return std::any_of(packets.begin(), packets.end(),
                       [first, count](int packet) { return packet >= first && packet < first + count; });
  };
  std::vector<std::uint8_t> out;
  int packetsBefore = -kHeaderPackets;  // data packet index of the first packet ending next
  for (const PageAt& page : ReadPages(bytes)) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(page.Offset);
    const auto end = begin + static_cast<std::ptrdiff_t>(page.HeaderSize + page.BodySize);
    // Pages of the foreign, second and chained streams are copied untouched and do not count
    // towards the packet index.
    if (page.Serial != static_cast<std::uint32_t>(kTheoraSerial)) {
      out.insert(out.end(), begin, end);
      continue;
    }
    const int first = packetsBefore;
    // Advanced before the page may be dropped, so that later pages keep their right indices. The
    // count starts at -3 and reaches 0 once the three headers have passed.
    packetsBefore += page.PacketsEnded;
    // A page goes as a whole: if it ends packets 4 to 9, listing 6 loses them all. The remaining
    // pages keep their sequence numbers, so a reader can notice the gap.
    if (lists(spec.DroppedPages, first, page.PacketsEnded)) {
      continue;
    }
    const std::size_t pageStart = out.size();
    out.insert(out.end(), begin, end);
    if (lists(spec.SpoiltPages, first, page.PacketsEnded)) {
      // Aims at the middle of the body. A page holding only a duplicate's empty packet has no
      // body, so there the first checksum byte is changed. Either way checksum and content no
      // longer agree.
      const std::size_t flipped = page.BodySize > 0 ? page.HeaderSize + page.BodySize / 2 : kChecksumOffset;
      // XOR with a nonzero value changes any byte. The offset counts from where the page starts in
      // `out`, which differs from page.Offset once a page has been dropped.
      out[pageStart + flipped] ^= 0x5A;
    }
  }
  return out;
}

// The two colours of the full-frame mark's cells (Y, Cb, Cr): a green and a magenta, both
// far from grey.
constexpr std::array<std::uint8_t, 3> kFullMarkOn{145, 54, 34};
// Both luma values, 145 and 105, fall into the undecided band of ReadFrameMarker, so a full-frame
// mark as drawn here is not read by it.
constexpr std::array<std::uint8_t, 3> kFullMarkOff{105, 202, 222};
// The grid's 4 * 4 cells must match kMarkerBits, one cell for each bit.
constexpr int kFullMarkGrid = 4;

// Fills the half-open rectangle [left, right) by [top, bottom). `width` is the plane's row length,
// and the caller keeps the rectangle inside the plane.
void FillPlane(std::vector<std::uint8_t>& plane, int width, int left, int top, int right, int bottom,
               std::uint8_t value) {
  for (int y = top; y < bottom; ++y) {
    std::fill(plane.begin() + y * width + left, plane.begin() + y * width + right, value);
  }
}

// Every pixel of the frame belongs to the cell its picture position falls in; what lies
// outside the picture takes the nearest cell.
void DrawFullFrameMarker(const OgvParams& spec, int frame, Planes& planes, int shiftX, int shiftY) {
  const int x0 = static_cast<int>(spec.PicX), y0 = static_cast<int>(spec.PicY);
  const int w = static_cast<int>(PicWidthOf(spec)), h = static_cast<int>(PicHeightOf(spec));
  // Outer edges are pushed to the frame's border, inner ones divide the picture. With a frame
  // width of 320, PicX 16 and picture width 304, the column edges are 0, 92, 168, 244 and 320.
  // Neighbours share an edge, so no pixel is left out.
  const auto edge = [](int origin, int size, int cell, int whole) {
    return cell == 0 ? 0 : cell == kFullMarkGrid ? whole : origin + size * cell / kFullMarkGrid;
  };
  for (int bit = 0; bit < kMarkerBits; ++bit) {
    const int column = bit % kFullMarkGrid, row = bit / kFullMarkGrid;
    const int left = edge(x0, w, column, planes.Width), right = edge(x0, w, column + 1, planes.Width);
    const int top = edge(y0, h, row, planes.Height), bottom = edge(y0, h, row + 1, planes.Height);
    const std::array<std::uint8_t, 3>& colour = MarkerBit(spec, frame, bit) ? kFullMarkOn : kFullMarkOff;
    FillPlane(planes.Y, planes.Width, left, top, right, bottom, colour[0]);
    // Chroma edges, with `cb` being the bottom one, not the Cb plane. Starts round down and ends
    // round up so that odd luma edges are covered: at edge 93 the left cell ends at 47 and the
    // right one starts at 46. Sample 46 is written twice and keeps the later cell's colour.
    const int cl = left >> shiftX, cr = (right + (1 << shiftX) - 1) >> shiftX;
    const int ct = top >> shiftY, cb = (bottom + (1 << shiftY) - 1) >> shiftY;
    FillPlane(planes.Cb, planes.ChromaWidth, cl, ct, std::min(cr, planes.ChromaWidth),
              std::min(cb, planes.ChromaHeight), colour[1]);
    FillPlane(planes.Cr, planes.ChromaWidth, cl, ct, std::min(cr, planes.ChromaWidth),
              std::min(cb, planes.ChromaHeight), colour[2]);
  }
}

}  // namespace

// Builds a frame from the spec and its number alone, so a test can make the same picture again and
// compare it with a decoded one. The marker is drawn last, over the pattern.
Planes PatternFrame(const OgvParams& spec, int frame) {
  ValidatePicture(spec);
  Planes planes;
  planes.Width = static_cast<int>(spec.FrameWidth);
  planes.Height = static_cast<int>(spec.FrameHeight);
  // 4:2:0 halves chroma both ways, 4:2:2 only across, 4:4:4 not at all.
  const int shiftX = spec.PixelFormat == TH_PF_444 ? 0 : 1;
  const int shiftY = spec.PixelFormat == TH_PF_420 ? 1 : 0;
  planes.ChromaWidth = planes.Width >> shiftX;
  planes.ChromaHeight = planes.Height >> shiftY;
  // The offset moves the pattern as well as the marker, so streams with different offsets differ
  // all over the picture.
  const int f = frame + spec.MarkerOffset;

  planes.Y.resize(static_cast<std::size_t>(planes.Width) * static_cast<std::size_t>(planes.Height));
  for (int y = 0; y < planes.Height; ++y) {
    for (int x = 0; x < planes.Width; ++x) {
      // A triangle wave avoids the hard edge a wrapping ramp would give.
      const int t = (x * 2 + y * 3 + f * 5) % 440;
      // The wave climbs from 16 at t = 0 to 235 at t = 219, stays there at t = 220 and falls back
      // to 16 at t = 439. The clamp matters only when a negative `f` makes the remainder negative.
      planes.Y[static_cast<std::size_t>(y * planes.Width + x)] = Clamp8(16 + (t < 220 ? t : 439 - t));
    }
  }

  const std::size_t chromaSize =
      static_cast<std::size_t>(planes.ChromaWidth) * static_cast<std::size_t>(planes.ChromaHeight);
  planes.Cb.resize(chromaSize);
  planes.Cr.resize(chromaSize);
  for (int cy = 0; cy < planes.ChromaHeight; ++cy) {
    for (int cx = 0; cx < planes.ChromaWidth; ++cx) {
      // Chroma follows the 2x2 luma block the sample lies in: Cb steps with its column, Cr with its row.
      const int bx = (cx << shiftX) >> 1, by = (cy << shiftY) >> 1;
      const std::size_t i = static_cast<std::size_t>(cy * planes.ChromaWidth + cx);
      // For non-negative `f` the values stay within 16..240. Cb moves by 3 a frame and Cr by 5, so
      // the two planes change at different rates.
      planes.Cb[i] = Clamp8(16 + (bx * 7 + f * 3) % 225);
      planes.Cr[i] = Clamp8(16 + (by * 7 + f * 5) % 225);
    }
  }
  if (spec.FullFrameMarker) {
    DrawFullFrameMarker(spec, frame, planes, shiftX, shiftY);
  } else {
    DrawMarker(spec, frame, planes);
  }
  return planes;
}

// For a luma plane that already starts at the picture's corner.
int ReadFrameMarker(const th_img_plane& luma) { return ReadFrameMarker(luma, 0, 0); }

// Returns the marked number, 0..32767, or -1 when the plane is missing, too small for the marker
// at this place, or shows no valid mark.
int ReadFrameMarker(const th_img_plane& luma, int picX, int picY) {
  if (luma.data == nullptr || picX < 0 || picY < 0 || luma.width - picX < kMarkerColumns * kMarkerCell ||
      luma.height - picY < kMarkerRows * kMarkerCell) {
    return -1;
  }
  int value = 0, ones = 0;
  for (int bit = 0; bit < kMarkerBits; ++bit) {
    const int cx = picX + (bit % kMarkerColumns) * kMarkerCell, cy = picY + (bit / kMarkerColumns) * kMarkerCell;
    int sum = 0;
    // The cell's centre, away from the ringing at its edges.
    for (int y = cy + 2; y < cy + kMarkerCell - 2; ++y) {
      for (int x = cx + 2; x < cx + kMarkerCell - 2; ++x) {
        sum += luma.data[static_cast<std::ptrdiff_t>(y) * luma.stride + x];
      }
    }
    // The mean of the inner 4x4 samples, so the divisor is 16.
    const int mean = sum / ((kMarkerCell - 4) * (kMarkerCell - 4));
    bool on;
    if (mean >= 160) {
      on = true;
    } else if (mean <= 96) {
      on = false;
    } else {
      // One unclear cell rejects the whole mark, because a guessed bit could give a wrong frame
      // number.
      return -1;
    }
    // The parity cell counts among the ones but is kept out of the value.
    ones += on ? 1 : 0;
    if (on && bit < kMarkerBits - 1) {
      value |= 1 << bit;
    }
  }
  // All cells dark gives 0 ones and all light gives 16; both are even, so flat pictures return -1.
  return ones % 2 == 1 ? value : -1;
}

// Encodes the streams fully, then muxes their packets, then applies page damage and last the cut.
// Nothing is written to disk, so a refused spec has no effect outside.
std::vector<std::uint8_t> MakeOgv(const OgvParams& spec) {
  Validate(spec);
  const int dataFrames = spec.HeadersOnly ? 0 : spec.Frames;

  OgvParams first = spec;
  first.Frames = dataFrames;
  // DataPackets would otherwise index past its flags, which are sized by the frame count of 0.
  if (spec.HeadersOnly) {
    first.DuplicateFrames.clear();
  }
  TheoraStreamEncoder theora(first);
  const std::vector<OwnedPacket> theoraHeaders = theora.Headers();
  const std::vector<OwnedPacket> theoraData = theora.DataPackets();

  // One spec serves both the second stream and the chained link. The marker offset tells its
  // frames from the main stream's, and the frame count stays the same, so both packet lists have
  // equal length.
  OgvParams second = first;
  second.MarkerOffset += kSecondTheoraMarkerOffset;
  second.DuplicateFrames.clear();
  std::vector<OwnedPacket> secondHeaders, secondData;
  if (spec.SecondTheora || spec.Chained) {
    TheoraStreamEncoder encoder(second);
    secondHeaders = encoder.Headers();
    secondData = encoder.DataPackets();
  }

  const bool perPage = spec.OnePacketPerPage;
  OggMuxStream mainStream(kTheoraSerial, perPage);
  std::unique_ptr<OggMuxStream> otherStream, secondStream;
  if (spec.StreamBefore) {
    otherStream = std::make_unique<OggMuxStream>(kOtherSerial, perPage);
  }
  if (spec.SecondTheora) {
    secondStream = std::make_unique<OggMuxStream>(kSecondTheoraSerial, perPage);
  }

  std::vector<std::uint8_t> out;
  // Every start page first, the foreign stream's leading.
  if (otherStream) {
    otherStream->Header(OtherIdentification(spec.StreamBeforeKind), out);
  }
  mainStream.Header(theoraHeaders[0], out);
  if (secondStream) {
    secondStream->Header(secondHeaders[0], out);
  }
  // The remaining headers come only after all start pages, as Ogg requires, and before any data.
  for (std::size_t h = 1; h < theoraHeaders.size(); ++h) {
    mainStream.Header(theoraHeaders[h], out);
    if (secondStream) {
      secondStream->Header(secondHeaders[h], out);
    }
  }
  // Interleaves one packet of each stream per frame index. With no frames this is skipped and the
  // Theora streams end after their headers, without an end flag.
  for (std::size_t i = 0; i < theoraData.size(); ++i) {
    const bool last = i + 1 == theoraData.size();
    mainStream.Data(theoraData[i], last, out);
    if (secondStream) {
      secondStream->Data(secondData[i], last, out);
    }
    if (otherStream) {
      otherStream->Data(OtherData(static_cast<int>(i)), false, out);
    }
  }
  // The foreign stream closes with one extra packet after the loop, so it has a data packet and an
  // end flag even when there are no frames.
  if (otherStream) {
    otherStream->Data(OtherData(static_cast<int>(theoraData.size())), true, out);
  }
  mainStream.Flush(out);
  if (secondStream) {
    secondStream->Flush(out);
  }

  if (spec.Chained) {
    // The second link starts after every stream of the first one has ended.
    OggMuxStream link(kChainedTheoraSerial, perPage);
    for (const OwnedPacket& header : secondHeaders) {
      link.Header(header, out);
    }
    // `last` marks the link's own end, independent of the first link's streams.
    for (std::size_t i = 0; i < secondData.size(); ++i) {
      link.Data(secondData[i], i + 1 == secondData.size(), out);
    }
    link.Flush(out);
  }

  // Comes before the cut because ReadPages needs whole pages.
  if (!spec.DroppedPages.empty() || !spec.SpoiltPages.empty()) {
    out = Damage(out, spec);
  }
  // A negative CutAfter means no cut, and one at or past the end changes nothing; 0 leaves an
  // empty file. The sign is tested first, since the cast would turn -1 into a huge number.
  if (spec.CutAfter >= 0 && static_cast<unsigned long long>(spec.CutAfter) < out.size()) {
    out.resize(static_cast<std::size_t>(spec.CutAfter));
  }
  return out;
}

// All bytes are made before the file is opened, so refused parameters leave an existing file as it
// was.
void WriteOgv(const std::string& path, const OgvParams& spec) {
  const std::vector<std::uint8_t> bytes = MakeOgv(spec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw std::runtime_error("ogvmaker: cannot create " + path);
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing first pushes out buffered data, so the check after it also catches errors such as a
  // full disk.
  file.close();
  if (!file) {
    throw std::runtime_error("ogvmaker: cannot write " + path);
  }
}

}  // namespace ogvmaker
