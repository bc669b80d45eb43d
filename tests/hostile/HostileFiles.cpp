// SPDX-License-Identifier: BSD-3-Clause
#include "tests/hostile/HostileFiles.h"

#include <limits>
#include <random>
#include <stdexcept>

#include <ogg/ogg.h>

namespace VOK_Tests {

ogvmaker::OgvParams BaseSpec() {
  return ogvmaker::OgvParams{
      .FrameWidth = kBaseWidth,
      .FrameHeight = kBaseHeight,
      .Frames = kBaseFrames,
      .KeyframeInterval = 3,
      .Quality = 8,
  };
}

Bytes BaseFile() { return ogvmaker::MakeOgv(BaseSpec()); }

std::vector<PageSpan> Pages(const Bytes& bytes) { return FindPages(bytes); }

std::uint32_t PageSerial(const Bytes& bytes, const PageSpan& page) {
  std::uint32_t serial = 0;
  for (int i = 3; i >= 0; --i) {
    serial = (serial << 8) | bytes.at(page.Offset + kPageSerialOffset + static_cast<std::size_t>(i));
  }
  return serial;
}

Bytes KeepStream(const Bytes& bytes, std::uint32_t serial) {
  Bytes kept;
  for (const auto& page : Pages(bytes)) {
    if (PageSerial(bytes, page) == serial) {
      kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(page.Offset),
                  bytes.begin() + static_cast<std::ptrdiff_t>(page.End()));
    }
  }
  return kept;
}

// The maker puts the foreign stream's start page first; keeping only its pages leaves a
// well-formed Ogg file without any Theora stream.
Bytes ForeignStreamOnly() {
  ogvmaker::OgvParams spec = BaseSpec();
  spec.StreamBefore = true;
  const Bytes mixed = ogvmaker::MakeOgv(spec);
  const auto pages = Pages(mixed);
  if (pages.empty()) {
    throw std::runtime_error("no pages in the maker's file");
  }
  return KeepStream(mixed, PageSerial(mixed, pages.front()));
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

Bytes OggPagesOfRandomPackets(unsigned seed) {
  std::mt19937 random(seed);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x1234);
  Bytes out;
  auto append = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  for (int i = 0; i < 12; ++i) {
    Bytes packet = RandomBytes(1 + random() % 600, static_cast<unsigned>(random()));
    ogg_packet op{};
    op.packet = packet.data();
    op.bytes = static_cast<long>(packet.size());
    op.b_o_s = i == 0 ? 1 : 0;
    op.e_o_s = i == 11 ? 1 : 0;
    op.granulepos = i;
    op.packetno = i;
    ogg_stream_packetin(&stream, &op);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) {
      append(page);
    }
  }
  ogg_stream_clear(&stream);
  return out;
}

void DamageBody(Bytes& bytes, const PageSpan& page, bool repairChecksum) {
  for (std::size_t i = 1; i < page.BodySize; i += 3) {
    bytes.at(page.BodyOffset() + i) ^= 0x5A;
  }
  if (repairChecksum) {
    SetChecksum(bytes.data(), page);
  }
}

Bytes WithFrameMacroblocks(Bytes bytes, std::uint32_t widthMb, std::uint32_t heightMb) {
  const auto ident = Pages(bytes).at(0);
  PutBigEndian(bytes, ident.BodyOffset() + kIdentFrameMbWidth, widthMb, 2);
  PutBigEndian(bytes, ident.BodyOffset() + kIdentFrameMbHeight, heightMb, 2);
  SetChecksum(bytes.data(), ident);
  return bytes;
}

Bytes WithIdentField(Bytes bytes, std::size_t offset, std::uint32_t value, int width) {
  const auto ident = Pages(bytes).at(0);
  PutBigEndian(bytes, ident.BodyOffset() + offset, value, width);
  SetChecksum(bytes.data(), ident);
  return bytes;
}

Bytes WithReservedPixelFormat(Bytes bytes) {
  const auto ident = Pages(bytes).at(0);
  const std::size_t at = ident.BodyOffset() + kIdentFormatWord;
  std::uint32_t word = (std::uint32_t{bytes.at(at)} << 8) | bytes.at(at + 1);
  word = (word & ~(3u << 3)) | (1u << 3);
  PutBigEndian(bytes, at, word, 2);
  SetChecksum(bytes.data(), ident);
  return bytes;
}

namespace {

void PutLittleEndian64(Bytes& bytes, std::size_t offset, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) {
    bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

Bytes WithHostileGranulePositions(Bytes bytes) {
  const std::uint64_t values[] = {
      std::numeric_limits<std::uint64_t>::max(),  // -1: no position
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()),
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min()),
      0,
      std::uint64_t{1} << 62,
      0x0123456789ABCDEFu,
  };
  const auto pages = Pages(bytes);
  for (std::size_t i = kFirstDataPage; i < pages.size(); ++i) {
    PutLittleEndian64(bytes, pages[i].Offset + kPageGranuleOffset, values[i % std::size(values)]);
    SetChecksum(bytes.data(), pages[i]);
  }
  return bytes;
}

Bytes WithSequenceGaps(Bytes bytes) {
  const auto pages = Pages(bytes);
  for (std::size_t i = kFirstDataPage; i < pages.size(); ++i) {
    const auto sequence = static_cast<std::uint32_t>(i * 2);
    for (std::size_t b = 0; b < 4; ++b) {
      bytes.at(pages[i].Offset + kPageSequenceOffset + b) = static_cast<std::uint8_t>(sequence >> (8 * b));
    }
    SetChecksum(bytes.data(), pages[i]);
  }
  return bytes;
}

}  // namespace VOK_Tests
