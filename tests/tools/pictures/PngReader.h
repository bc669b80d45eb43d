// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A PNG reader for the picture tests, written from the file format alone: the chunks with
// their checksums, and the pixels of an 8-bit RGBA picture with any of the row filters.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"

namespace VOK_Tests {

std::uint32_t BigEndian(const Bytes& Data, std::size_t At);

struct Chunk {
  std::string Type;
  Bytes Data;
  bool CrcMatches = false;
};

// The chunks after the signature, up to the first one that does not fit in the file.
std::vector<Chunk> ReadChunks(const Bytes& File);
// RGBA rows of an 8-bit colour type 6 picture; empty when the data does not decode to
// exactly Width x Height pixels.
Bytes DecodeRgba(const std::vector<Chunk>& Chunks, std::uint32_t Width, std::uint32_t Height);
bool HasSignature(const Bytes& File);

}  // namespace VOK_Tests
