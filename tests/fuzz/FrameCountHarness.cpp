// SPDX-License-Identifier: BSD-3-Clause
#include "tests/fuzz/FrameCountHarness.h"

#include <algorithm>
#include <vector>

#include "platform/VOK_ByteStream.h"
#include "tests/fuzz/OggPageTools.h"
#include "video/VOK_FrameCounter.h"

namespace VOK_Tests {
namespace {

// Enough to meet the Theora stream, a stream before it and a second link's.
constexpr std::size_t kMaxSerials = 4;

// Collects the serials in order of first appearance, so the same input is always compared in the
// same order.
std::vector<std::int32_t> SerialsToCount(const std::uint8_t* Data, std::size_t Size) {
  constexpr std::size_t kSerialOffset = 14;
  // Starting with 0 means even bytes without a single page get one comparison.
  std::vector<std::int32_t> serials{0};
  for (const PageSpan& page : FindPages(Data, Size)) {
    const std::uint8_t* field = Data + page.Offset + kSerialOffset;
    // The serial is little-endian: bytes 01 02 00 00 give 513. Widening to unsigned first keeps a
    // high top byte from shifting into an int's sign bit.
    const auto serial =
        static_cast<std::int32_t>(std::uint32_t{field[0]} | (std::uint32_t{field[1]} << 8) |
                                  (std::uint32_t{field[2]} << 16) | (std::uint32_t{field[3]} << 24));
    if (std::find(serials.begin(), serials.end(), serial) == serials.end()) {
      serials.push_back(serial);
      // The limit leaves out the initial 0, so the list ends at five entries at most.
      if (serials.size() > kMaxSerials) {
        break;
      }
    }
  }
  return serials;
}

}  // namespace

std::string CompareFrameCounts(const std::uint8_t* Data, std::size_t Size) {
  const std::vector<std::uint8_t> bytes(Data, Data + Size);
  for (const std::int32_t serial : SerialsToCount(Data, Size)) {
    // Each count gets its own stream, so neither starts where the other stopped reading.
    const auto referenceStream = MakeMemoryStream(bytes);
    const auto fastStream = MakeMemoryStream(bytes);
    const std::int64_t reference = ReferenceCountFrames(*referenceStream, serial);
    const std::int64_t fast = FastCountFrames(*fastStream, serial);
    if (fast != reference) {
      return "serial " + std::to_string(serial) + ": fast count " + std::to_string(fast) + ", libogg count " +
             std::to_string(reference);
    }
  }
  return {};
}

}  // namespace VOK_Tests
