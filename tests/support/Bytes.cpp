// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/Bytes.h"

#include <random>

namespace VOK_Tests {

// Makes repeatable test bytes and reads little-endian fields, with at() doing the bounds checks.
Bytes RandomBytes(std::size_t Size, unsigned Seed) {
  std::mt19937 random(Seed);
  Bytes bytes(Size);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

std::uint32_t Little16(const Bytes& Data, std::size_t At) {
  return Data.at(At) | (std::uint32_t{Data.at(At + 1)} << 8);
}

// The low half comes first: bytes 78 56 34 12 give 0x5678 | 0x1234 << 16, 0x12345678.
std::uint32_t Little32(const Bytes& Data, std::size_t At) {
  return Little16(Data, At) | (Little16(Data, At + 2) << 16);
}

}  // namespace VOK_Tests
