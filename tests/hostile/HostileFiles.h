// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Broken, cut-off and malicious variants of small generated Theora files.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/OggPageTools.h"
#include "tests/support/Bytes.h"
#include "tools/ogvmaker/OgvMaker.h"

namespace VOK_Tests {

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

std::uint32_t PageSerial(const Bytes& File, const PageSpan& Page);
// The pages of one logical stream only, in their order.
Bytes KeepStream(const Bytes& File, std::uint32_t Serial);
// A file of one foreign (Vorbis-like) logical stream and no Theora stream.
Bytes ForeignStreamOnly();
// Pages that libogg accepts, carrying packets of random bytes.
Bytes OggPagesOfRandomPackets(unsigned Seed);

// The base file's pages: 0 to 2 the headers, then the data pages.
std::vector<PageSpan> Pages(const Bytes& File);
inline constexpr std::size_t kFirstDataPage = 3;

// Flips bytes inside a page's body (from its second byte on, so that a data packet stays
// a data packet); the checksum is repaired when asked.
void DamageBody(Bytes& File, const PageSpan& Page, bool RepairChecksum);
// The identification header's frame size in macroblocks, checksum repaired.
Bytes WithFrameMacroblocks(Bytes File, std::uint32_t WidthMb, std::uint32_t HeightMb);
// One field of the identification header (big-endian, Width bytes), checksum repaired.
Bytes WithIdentField(Bytes File, std::size_t Offset, std::uint32_t Value, int Width);
inline constexpr std::size_t kIdentVersionMajor = 7;
inline constexpr std::size_t kIdentPictureWidth = 14;  // 3 bytes
inline constexpr std::size_t kIdentColourSpace = 36;
// Quality (6 bits), keyframe shift (5 bits), pixel format (2 bits), reserved (3 bits).
inline constexpr std::size_t kIdentFormatWord = 40;
// The pixel format bits set to the reserved value 1, checksum repaired.
Bytes WithReservedPixelFormat(Bytes File);
// Every data page's granule position set to one of a few hostile values, checksums repaired.
Bytes WithHostileGranulePositions(Bytes File);
// Data pages renumbered with gaps in the page sequence, checksums repaired.
Bytes WithSequenceGaps(Bytes File);

}  // namespace VOK_Tests
