// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Broken, cut-off and malicious variants of small generated Theora files.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/OggPageTools.h"
#include "tools/ogvmaker/OgvMaker.h"

namespace VOK_Tests {

using Bytes = std::vector<std::uint8_t>;

// Byte offsets inside an Ogg page and a Theora identification header.
inline constexpr std::size_t kPageGranuleOffset = 6;
inline constexpr std::size_t kPageSerialOffset = 14;
inline constexpr std::size_t kPageSequenceOffset = 18;
inline constexpr std::size_t kIdentFrameMbWidth = 10;
inline constexpr std::size_t kIdentFrameMbHeight = 12;

// The file most cases start from: three header pages, then one page per frame.
inline constexpr int kBaseFrames = 6;
inline constexpr std::int32_t kBaseWidth = 64;
inline constexpr std::int32_t kBaseHeight = 48;
ogvmaker::OgvParams BaseSpec();
Bytes BaseFile();

std::uint32_t PageSerial(const Bytes& bytes, const PageSpan& page);
// The pages of one logical stream only, in their order.
Bytes KeepStream(const Bytes& bytes, std::uint32_t serial);
// A file of one foreign (Vorbis-like) logical stream and no Theora stream.
Bytes ForeignStreamOnly();
// Pages that libogg accepts, carrying packets of random bytes.
Bytes OggPagesOfRandomPackets(unsigned seed);
Bytes RandomBytes(std::size_t size, unsigned seed);

// The base file's pages: 0 to 2 the headers, then the data pages.
std::vector<PageSpan> Pages(const Bytes& bytes);
inline constexpr std::size_t kFirstDataPage = 3;

// Flips bytes inside a page's body (from its second byte on, so that a data packet stays
// a data packet); the checksum is repaired when asked.
void DamageBody(Bytes& bytes, const PageSpan& page, bool repairChecksum);
// The identification header's frame size in macroblocks, checksum repaired.
Bytes WithFrameMacroblocks(Bytes bytes, std::uint32_t widthMb, std::uint32_t heightMb);
// One field of the identification header (big-endian, width bytes), checksum repaired.
Bytes WithIdentField(Bytes bytes, std::size_t offset, std::uint32_t value, int width);
inline constexpr std::size_t kIdentVersionMajor = 7;
inline constexpr std::size_t kIdentPictureWidth = 14;  // 3 bytes
inline constexpr std::size_t kIdentColourSpace = 36;
// Quality (6 bits), keyframe shift (5 bits), pixel format (2 bits), reserved (3 bits).
inline constexpr std::size_t kIdentFormatWord = 40;
// The pixel format bits set to the reserved value 1, checksum repaired.
Bytes WithReservedPixelFormat(Bytes bytes);
// Every data page's granule position set to one of a few hostile values, checksums repaired.
Bytes WithHostileGranulePositions(Bytes bytes);
// Data pages renumbered with gaps in the page sequence, checksums repaired.
Bytes WithSequenceGaps(Bytes bytes);

}  // namespace VOK_Tests
