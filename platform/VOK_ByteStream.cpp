// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_ByteStream.h"

#include <algorithm>
#include <cstring>

// Builds the message of the open error and serves a byte vector as a stream. Each Read copies from
// the current position and moves it on, and Rewind starts over on the same bytes.
EFOpenError::EFOpenError(const std::string& Path) : std::runtime_error("Cannot open file " + Path) {}

namespace {

class TVOK_MemoryStream final : public TVOK_ByteStream {
public:
  explicit TVOK_MemoryStream(std::vector<std::uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

  std::size_t Read(void* Buffer, std::size_t Count) override {
    // FPosition never passes the size, so this cannot wrap; at the end it is 0 and Read returns 0.
    const std::size_t available = FBytes.size() - FPosition;
    const std::size_t taken = std::min(Count, available);
    if (taken > 0) {
      std::memcpy(Buffer, FBytes.data() + FPosition, taken);
      FPosition += taken;
    }
    return taken;
  }

  void Rewind() override { FPosition = 0; }

private:
  std::vector<std::uint8_t> FBytes;
  std::size_t FPosition = 0;
};

}  // namespace

std::unique_ptr<TVOK_ByteStream> MakeMemoryStream(std::vector<std::uint8_t> Bytes) {
  return std::make_unique<TVOK_MemoryStream>(std::move(Bytes));
}
