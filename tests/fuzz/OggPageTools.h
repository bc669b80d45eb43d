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

// The page whose capture pattern starts at offset, when its header and body fit the bytes.
inline std::optional<PageSpan> PageAt(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  if (offset > size || size - offset < kPageHeaderSize) {
    return std::nullopt;
  }
  const std::uint8_t* page = data + offset;
  if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
    return std::nullopt;
  }
  const std::size_t segments = page[26];
  const std::size_t headerSize = kPageHeaderSize + segments;
  if (size - offset < headerSize) {
    return std::nullopt;
  }
  std::size_t bodySize = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    bodySize += page[kPageHeaderSize + i];
  }
  if (size - offset - headerSize < bodySize) {
    return std::nullopt;
  }
  return PageSpan{offset, headerSize, bodySize};
}

// Every complete page, scanning for capture patterns the way a page synchroniser does.
inline std::vector<PageSpan> FindPages(const std::uint8_t* data, std::size_t size) {
  std::vector<PageSpan> pages;
  std::size_t offset = 0;
  while (offset + 4 <= size) {
    if (const auto page = PageAt(data, size, offset)) {
      pages.push_back(*page);
      offset = page->End();
    } else {
      ++offset;
    }
  }
  return pages;
}

inline std::vector<PageSpan> FindPages(const std::vector<std::uint8_t>& bytes) {
  return FindPages(bytes.data(), bytes.size());
}

// Recomputes the checksum of one page in place (libogg's own routine).
inline void SetChecksum(std::uint8_t* data, const PageSpan& span) {
  ogg_page page{};
  page.header = data + span.Offset;
  page.header_len = static_cast<long>(span.HeaderSize);
  page.body = data + span.BodyOffset();
  page.body_len = static_cast<long>(span.BodySize);
  ogg_page_checksum_set(&page);
}

// Makes the checksum of every complete page match its contents again.
inline void FixChecksums(std::uint8_t* data, std::size_t size) {
  for (const PageSpan& span : FindPages(data, size)) {
    SetChecksum(data, span);
  }
}

inline void FixChecksums(std::vector<std::uint8_t>& bytes) { FixChecksums(bytes.data(), bytes.size()); }

// Writes value big-endian into width bytes at offset.
inline void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
  }
}

}  // namespace VOK_Tests
