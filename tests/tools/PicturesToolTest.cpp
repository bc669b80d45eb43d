// SPDX-License-Identifier: BSD-3-Clause
#include "tests/tools/PicturesToolTest.h"

namespace VOK_Tests {

// at() throws past the end, so a cut file fails the test.
std::uint32_t Little16(const Bytes& Data, std::size_t At) {
  return Data.at(At) | (std::uint32_t{Data.at(At + 1)} << 8);
}

std::uint32_t Little32(const Bytes& Data, std::size_t At) {
  // Bytes 78 56 34 12 give 0x5678 | 0x1234 << 16 = 0x12345678.
  return Little16(Data, At) | (Little16(Data, At + 2) << 16);
}

int PicturesToolTest::Run(const std::string& Arguments) {
  FLast = RunTool(VISTREL_PICTURES, Arguments, FDir.Path());
  return FLast.Status;
}

}  // namespace VOK_Tests
