// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Bytes as the tests hold files, pages and packets: a fixed pseudo-random run of them, and
// the little-endian fields of the Windows file formats read out of them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VOK_Tests {

using Bytes = std::vector<std::uint8_t>;

// Size bytes of what std::mt19937 gives for Seed, one byte a number: the same bytes on every
// platform and in every run.
Bytes RandomBytes(std::size_t Size, unsigned Seed);

// The unsigned little-endian field of 2 or 4 bytes at At; throws when it runs past the end.
std::uint32_t Little16(const Bytes& Data, std::size_t At);
std::uint32_t Little32(const Bytes& Data, std::size_t At);

}  // namespace VOK_Tests
