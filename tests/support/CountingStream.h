// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A stream that records how a video used it: what it read, how often it went back to the
// start, and whether it asked for bytes past the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/VOK_ByteStream.h"

namespace VOK_Tests {

struct StreamCounters {
  std::size_t BytesRead = 0;
  int Rewinds = 0;
  bool ReachedEnd = false;  // a read asked for bytes and got none
};

// Counters must outlive the stream. The stream reads from Inner (a file's status is Inner's),
// or from Bytes held in memory.
std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::unique_ptr<TVOK_ByteStream> Inner,
                                                    StreamCounters& Counters);
std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::vector<std::uint8_t> Bytes, StreamCounters& Counters);

}  // namespace VOK_Tests
