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

namespace {

struct PostProcessor {
  std::vector<std::uint8_t> Buffer;
  unsigned Count = 0;
};

}  // namespace

extern "C" void* afl_custom_init(void*, unsigned int) { return new (std::nothrow) PostProcessor; }

extern "C" std::size_t afl_custom_post_process(void* data, std::uint8_t* buf, std::size_t size,
                                               std::uint8_t** out) {
  auto& processor = *static_cast<PostProcessor*>(data);
  if (++processor.Count % 8 == 0) {
    *out = buf;
    return size;
  }
  processor.Buffer.assign(buf, buf + size);
  oggpages::FixChecksums(processor.Buffer);
  *out = processor.Buffer.data();
  return size;
}

extern "C" void afl_custom_deinit(void* data) { delete static_cast<PostProcessor*>(data); }
