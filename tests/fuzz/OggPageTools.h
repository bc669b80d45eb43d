// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Finding and patching Ogg pages in raw bytes, for hostile test files and for the
// fuzzer's mutator: a changed byte inside a page only reaches the decoder when the
// page's checksum is made to match again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <ogg/ogg.h>

namespace VOK_Tests {

inline constexpr std::size_t kPageHeaderSize = 27;  // up to and including the segment count
inline constexpr std::size_t kChecksumOffset = 22;

struct PageSpan {
  std::size_t Offset = 0;      // of the capture pattern "OggS"
  std::size_t HeaderSize = 0;  // fixed header plus lacing table
  std::size_t BodySize = 0;
  std::size_t End() const { return Offset + HeaderSize + BodySize; }
  std::size_t BodyOffset() const { return Offset + HeaderSize; }
};

// The page whose capture pattern starts at Offset, when its header and body fit the bytes.
inline std::optional<PageSpan> PageAt(const std::uint8_t* Data, std::size_t Size, std::size_t Offset) {
  if (Offset > Size || Size - Offset < kPageHeaderSize) {
    return std::nullopt;
  }
  const std::uint8_t* page = Data + Offset;
  if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
    return std::nullopt;
  }
  const std::size_t segments = page[26];
  const std::size_t headerSize = kPageHeaderSize + segments;
  if (Size - Offset < headerSize) {
    return std::nullopt;
  }
  std::size_t bodySize = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    bodySize += page[kPageHeaderSize + i];
  }
  if (Size - Offset - headerSize < bodySize) {
    return std::nullopt;
  }
  return PageSpan{Offset, headerSize, bodySize};
}

// Every complete page, scanning for capture patterns the way a page synchroniser does.
inline std::vector<PageSpan> FindPages(const std::uint8_t* Data, std::size_t Size) {
  std::vector<PageSpan> pages;
  std::size_t offset = 0;
  while (offset + 4 <= Size) {
    if (const auto page = PageAt(Data, Size, offset)) {
      pages.push_back(*page);
      offset = page->End();
    } else {
      ++offset;
    }
  }
  return pages;
}

inline std::vector<PageSpan> FindPages(const std::vector<std::uint8_t>& Bytes) {
  return FindPages(Bytes.data(), Bytes.size());
}

// Recomputes the checksum of one page in place (libogg's own routine).
inline void SetChecksum(std::uint8_t* Data, const PageSpan& Span) {
  ogg_page page{};
  page.header = Data + Span.Offset;
  page.header_len = static_cast<long>(Span.HeaderSize);
  page.body = Data + Span.BodyOffset();
  page.body_len = static_cast<long>(Span.BodySize);
  ogg_page_checksum_set(&page);
}

// Makes the checksum of every complete page match its contents again.
inline void FixChecksums(std::uint8_t* Data, std::size_t Size) {
  for (const PageSpan& span : FindPages(Data, Size)) {
    SetChecksum(Data, span);
  }
}

inline void FixChecksums(std::vector<std::uint8_t>& Bytes) { FixChecksums(Bytes.data(), Bytes.size()); }

// Writes Value big-endian into Width bytes at Offset.
inline void PutBigEndian(std::vector<std::uint8_t>& Bytes, std::size_t Offset, std::uint32_t Value, int Width) {
  for (int i = 0; i < Width; ++i) {
    Bytes.at(Offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(Value >> (8 * (Width - 1 - i)));
  }
}

}  // namespace VOK_Tests
