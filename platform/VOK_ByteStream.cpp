#include "platform/VOK_ByteStream.h"

#include <algorithm>
#include <cstring>

EFOpenError::EFOpenError(const std::string& path) : std::runtime_error("Cannot open file " + path) {}

namespace {

class TVOK_MemoryStream final : public TVOK_ByteStream {
public:
  explicit TVOK_MemoryStream(std::vector<std::uint8_t> bytes) : FBytes(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t available = FBytes.size() - FPosition;
    const std::size_t taken = std::min(count, available);
    if (taken > 0) {
      std::memcpy(buffer, FBytes.data() + FPosition, taken);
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

std::unique_ptr<TVOK_ByteStream> MakeMemoryStream(std::vector<std::uint8_t> bytes) {
  return std::make_unique<TVOK_MemoryStream>(std::move(bytes));
}
