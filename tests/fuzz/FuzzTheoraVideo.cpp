// SPDX-License-Identifier: BSD-3-Clause
// libFuzzer target: arbitrary bytes opened as a video from memory, played through twice
// with every accepted frame converted, then released.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tests/fuzz/ChecksumMutator.h"
#include "tests/fuzz/OggPageTools.h"
#include "tests/fuzz/TheoraVideoHarness.h"

namespace VOK_Tests {
namespace {

// Frames of up to this many macroblocks are played. Larger ones are legal up to a 2 GiB
// buffer but cost seconds per frame to decode, which only slows the search down; the
// hostile-file tests cover them.
constexpr std::uint32_t kMaxMacroblocks = 4096;

// Whether some stream-start page carries a Theora identification header claiming a
// frame above kMaxMacroblocks (checksums are not looked at: that errs on the safe side).
bool ClaimsHugeFrame(const std::uint8_t* Data, std::size_t Size) {
  constexpr std::uint8_t kSignature[] = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
  constexpr std::size_t kHeaderTypeOffset = 5;
  constexpr std::uint8_t kStartOfStream = 0x02;
  for (const PageSpan& page : FindPages(Data, Size)) {
    const std::uint8_t* body = Data + page.BodyOffset();
    if ((Data[page.Offset + kHeaderTypeOffset] & kStartOfStream) == 0 || page.BodySize < 14 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), body)) {
      continue;
    }
    const std::uint32_t widthMb = (std::uint32_t{body[10]} << 8) | body[11];
    const std::uint32_t heightMb = (std::uint32_t{body[12]} << 8) | body[13];
    if (widthMb * heightMb > kMaxMacroblocks) {
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace VOK_Tests

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VOK_Tests::SetUpVideoUnits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (VOK_Tests::ClaimsHugeFrame(Data, Size)) {
    return -1;  // kept out of the corpus
  }
  const VOK_Tests::PlayOutcome outcome = VOK_Tests::PlayBytes(Data, Size);
  if (!outcome.Violation.empty()) {
    std::fprintf(stderr, "violation: %s\n", outcome.Violation.c_str());
    std::abort();
  }
  return 0;
}
