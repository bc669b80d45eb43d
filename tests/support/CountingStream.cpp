// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/CountingStream.h"

#include <algorithm>
#include <cstring>

namespace {

class CountingStream final : public TVOK_ByteStream {
public:
  CountingStream(std::vector<std::uint8_t> Bytes, StreamCounters& Counters)
      : FBytes(std::move(Bytes)), FCounters(Counters) {}

  std::size_t Read(void* Buffer, std::size_t Count) override {
    const std::size_t taken = std::min(Count, FBytes.size() - FPosition);
    if (taken > 0) {
      std::memcpy(Buffer, FBytes.data() + FPosition, taken);
    }
    FPosition += taken;
    FCounters.BytesRead += taken;
    if (taken == 0 && Count > 0) {
      FCounters.ReachedEnd = true;
    }
    return taken;
  }

  void Rewind() override {
    FPosition = 0;
    ++FCounters.Rewinds;
  }

private:
  std::vector<std::uint8_t> FBytes;
  std::size_t FPosition = 0;
  StreamCounters& FCounters;
};

}  // namespace

std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::vector<std::uint8_t> Bytes, StreamCounters& Counters) {
  return std::make_unique<CountingStream>(std::move(Bytes), Counters);
}
