// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/CountingStream.h"

namespace VOK_Tests {
namespace {

// Passes each call through to the stream it owns and notes the traffic in counters the caller
// holds, so a test can read them while the stream is in use or after it has gone.
class CountingStream final : public TVOK_ByteStream {
public:
  CountingStream(std::unique_ptr<TVOK_ByteStream> Inner, StreamCounters& Counters)
      : FInner(std::move(Inner)), FCounters(Counters) {}

  std::size_t Read(void* Buffer, std::size_t Count) override {
    const std::size_t taken = FInner->Read(Buffer, Count);
    FCounters.BytesRead += taken;
    // A read of zero bytes returns 0 anywhere, so it says nothing about the end. A short read does
    // not count either: asking 10 and getting 4 leaves the flag alone.
    if (taken == 0 && Count > 0) {
      FCounters.ReachedEnd = true;
    }
    return taken;
  }

  void Rewind() override {
    FInner->Rewind();
    // BytesRead and ReachedEnd carry on across a rewind, so they are totals for the stream's life.
    ++FCounters.Rewinds;
  }

  TVOK_StreamStatus Status() const override { return FInner->Status(); }

private:
  std::unique_ptr<TVOK_ByteStream> FInner;
  StreamCounters& FCounters;
};

}  // namespace

std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::unique_ptr<TVOK_ByteStream> Inner,
                                                    StreamCounters& Counters) {
  return std::make_unique<CountingStream>(std::move(Inner), Counters);
}

std::unique_ptr<TVOK_ByteStream> MakeCountingStream(std::vector<std::uint8_t> Bytes, StreamCounters& Counters) {
  return MakeCountingStream(MakeMemoryStream(std::move(Bytes)), Counters);
}

}  // namespace VOK_Tests
