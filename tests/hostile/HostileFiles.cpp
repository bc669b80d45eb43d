// SPDX-License-Identifier: BSD-3-Clause
#include "tests/hostile/HostileFiles.h"

#include <limits>
#include <random>
#include <stdexcept>

#include <ogg/ogg.h>

namespace VOK_Tests {

// Builds small Ogg inputs for tests, mostly by altering a generated file. The With functions take
// the file by value, find its pages, overwrite header fields in place and return the altered copy.
// No edit here changes a length, so page spans found beforehand stay valid. The checksum is
// recomputed last, after the page's final write, so that a reader which verifies pages still
// accepts the altered one.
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

std::vector<PageSpan> Pages(const Bytes& File) { return FindPages(File); }

std::uint32_t PageSerial(const Bytes& File, const PageSpan& Page) {
  std::uint32_t serial = 0;
  for (int i = 3; i >= 0; --i) {
    // Ogg stores the serial low byte first, so the loop runs from the last byte down: 34 12 00 00
    // gives 0x1234.
    serial = (serial << 8) | File.at(Page.Offset + kPageSerialOffset + static_cast<std::size_t>(i));
  }
  return serial;
}

Bytes KeepStream(const Bytes& File, std::uint32_t Serial) {
  Bytes kept;
  for (const auto& page : Pages(File)) {
    if (PageSerial(File, page) == Serial) {
      // Pages are copied whole, header included, so their checksums stay valid. A serial that no
      // page carries gives an empty result.
      kept.insert(kept.end(), File.begin() + static_cast<std::ptrdiff_t>(page.Offset),
                  File.begin() + static_cast<std::ptrdiff_t>(page.End()));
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

Bytes OggPagesOfRandomPackets(unsigned Seed) {
  std::mt19937 random(Seed);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x1234);
  Bytes out;
  auto append = [&out](const ogg_page& Page) {
    out.insert(out.end(), Page.header, Page.header + Page.header_len);
    out.insert(out.end(), Page.body, Page.body + Page.body_len);
  };
  for (int i = 0; i < 12; ++i) {
    Bytes packet = RandomBytes(1 + random() % 600, static_cast<unsigned>(random()));
    ogg_packet op{};
    // libogg copies the data in ogg_stream_packetin, so the packet may die at the end of each
    // pass.
    op.packet = packet.data();
    op.bytes = static_cast<long>(packet.size());
    op.b_o_s = i == 0 ? 1 : 0;
    op.e_o_s = i == 11 ? 1 : 0;
    op.granulepos = i;
    op.packetno = i;
    ogg_stream_packetin(&stream, &op);
    ogg_page page;
    // Flushing after each packet forces out a page that libogg would otherwise hold back to fill.
    // The page points into the stream's own buffers, so it is appended before the next libogg
    // call.
    while (ogg_stream_flush(&stream, &page) > 0) {
      append(page);
    }
  }
  ogg_stream_clear(&stream);
  return out;
}

void DamageBody(Bytes& File, const PageSpan& Page, bool RepairChecksum) {
  // An 8-byte body has bytes 1, 4 and 7 changed; a body of one byte or none stays as it was.
  for (std::size_t i = 1; i < Page.BodySize; i += 3) {
    File.at(Page.BodyOffset() + i) ^= 0x5A;
  }
  // Without the repair the stored checksum no longer matches the body; with it, the damage gets
  // past the page check to the packet reader.
  if (RepairChecksum) {
    SetChecksum(File.data(), Page);
  }
}

Bytes WithFrameMacroblocks(Bytes File, std::uint32_t WidthMb, std::uint32_t HeightMb) {
  const auto ident = Pages(File).at(0);
  // Only the frame size changes; the picture size fields keep their old values.
  PutBigEndian(File, ident.BodyOffset() + kIdentFrameMbWidth, WidthMb, 2);
  PutBigEndian(File, ident.BodyOffset() + kIdentFrameMbHeight, HeightMb, 2);
  SetChecksum(File.data(), ident);
  return File;
}

Bytes WithIdentField(Bytes File, std::size_t Offset, std::uint32_t Value, int Width) {
  const auto ident = Pages(File).at(0);
  PutBigEndian(File, ident.BodyOffset() + Offset, Value, Width);
  SetChecksum(File.data(), ident);
  return File;
}

Bytes WithReservedPixelFormat(Bytes File) {
  const auto ident = Pages(File).at(0);
  const std::size_t at = ident.BodyOffset() + kIdentFormatWord;
  std::uint32_t word = (std::uint32_t{File.at(at)} << 8) | File.at(at + 1);
  // Quality and keyframe shift share this word, so only bits 3 and 4 are replaced: 0xFFFF becomes
  // 0xFFEF.
  word = (word & ~(3u << 3)) | (1u << 3);
  PutBigEndian(File, at, word, 2);
  SetChecksum(File.data(), ident);
  return File;
}

namespace {

void PutLittleEndian64(Bytes& Target, std::size_t Offset, std::uint64_t Value) {
  for (std::size_t i = 0; i < 8; ++i) {
    Target.at(Offset + i) = static_cast<std::uint8_t>(Value >> (8 * i));
  }
}

}  // namespace

Bytes WithHostileGranulePositions(Bytes File) {
  const std::uint64_t values[] = {
      std::numeric_limits<std::uint64_t>::max(),  // -1: no position
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()),
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min()),
      0,
      std::uint64_t{1} << 62,
      0x0123456789ABCDEFu,
  };
  const auto pages = Pages(File);
  for (std::size_t i = kFirstDataPage; i < pages.size(); ++i) {
    // The index counts from the file's first page, so page 3 gets values[3], which is 0, and page
    // 6 wraps round to values[0].
    PutLittleEndian64(File, pages[i].Offset + kPageGranuleOffset, values[i % std::size(values)]);
    SetChecksum(File.data(), pages[i]);
  }
  return File;
}

Bytes WithSequenceGaps(Bytes File) {
  const auto pages = Pages(File);
  for (std::size_t i = kFirstDataPage; i < pages.size(); ++i) {
    // Pages 3, 4 and 5 become 6, 8 and 10, so the first gap already falls between the last header
    // page and the first data page.
    const auto sequence = static_cast<std::uint32_t>(i * 2);
    for (std::size_t b = 0; b < 4; ++b) {
      File.at(pages[i].Offset + kPageSequenceOffset + b) = static_cast<std::uint8_t>(sequence >> (8 * b));
    }
    SetChecksum(File.data(), pages[i]);
  }
  return File;
}

}  // namespace VOK_Tests
