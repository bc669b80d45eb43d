// SPDX-License-Identifier: BSD-3-Clause
// The page checksum, every path of it, against libogg's.

#include <cstddef>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include "tests/fuzz/OggPageTools.h"
#include "tests/support/Bytes.h"
#include "video/VOK_OggChecksum.h"

namespace VOK_Tests {
namespace {

// The checksum of every length and alignment the folding path meets equals libogg's.
TEST(OggChecksumTest, ChecksumEqualsLiboggsOnEveryLengthAndAlignment) {
  // The fixed seed gives the same bytes on every run, so a failing size and offset can be
  // repeated.
  std::mt19937 random(7);
  Bytes bytes(4096 + 64);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  // Every length up to 600 is tried, then steps of 61; being odd, they keep changing the remainder
  // left after whole blocks.
  for (std::size_t size = 0; size <= 4096; size += (size < 600 ? 1 : 61)) {
    for (std::size_t offset = 0; offset < 16; offset += 5) {
      SCOPED_TRACE(testing::Message() << "size " << size << " offset " << offset);
      Bytes header(kPageHeaderSize, 0);
      // Must run before libogg writes its result into bytes 22 to 25, since the checksum is
      // defined with that field zero. It is the state from which both functions carry on over the
      // body, just as libogg runs through header and body in one go.
      const std::uint32_t headerCrc = OggChecksumPortable(0, header.data(), header.size());
      ogg_page page{};
      page.header = header.data();
      page.header_len = static_cast<long>(header.size());
      page.body = bytes.data() + offset;
      page.body_len = static_cast<long>(size);
      ogg_page_checksum_set(&page);
      const std::uint32_t expected = std::uint32_t{header[22]} | (std::uint32_t{header[23]} << 8) |
                                     (std::uint32_t{header[24]} << 16) | (std::uint32_t{header[25]} << 24);
      EXPECT_EQ(OggChecksum(headerCrc, bytes.data() + offset, size), expected);
      EXPECT_EQ(OggChecksumPortable(headerCrc, bytes.data() + offset, size), expected);
    }
  }
}

}  // namespace
}  // namespace VOK_Tests
