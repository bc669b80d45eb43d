// SPDX-License-Identifier: BSD-3-Clause
// AFL++ post-processor for the video target: repairs the checksums of the Ogg pages in
// most test cases, so that changed bytes get past the page synchroniser (as the libFuzzer
// target's own mutator does); every eighth case is left as it was.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "tests/fuzz/OggPageTools.h"

namespace VOK_Tests {
namespace {

struct PostProcessor {
  std::vector<std::uint8_t> Buffer;
  unsigned Count = 0;
};

}  // namespace
}  // namespace VOK_Tests

extern "C" void* afl_custom_init(void*, unsigned int) { return new (std::nothrow) VOK_Tests::PostProcessor; }

extern "C" std::size_t afl_custom_post_process(void* Data, std::uint8_t* Buffer, std::size_t Size,
                                               std::uint8_t** Out) {
  auto& processor = *static_cast<VOK_Tests::PostProcessor*>(Data);
  if (++processor.Count % 8 == 0) {
    *Out = Buffer;
    return Size;
  }
  processor.Buffer.assign(Buffer, Buffer + Size);
  VOK_Tests::FixChecksums(processor.Buffer);
  *Out = processor.Buffer.data();
  return Size;
}

extern "C" void afl_custom_deinit(void* Data) { delete static_cast<VOK_Tests::PostProcessor*>(Data); }
