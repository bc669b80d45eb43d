// SPDX-License-Identifier: BSD-3-Clause
#include "tests/tools/pictures/PngReader.h"

#include <algorithm>
#include <cstdlib>

#include <zlib.h>

namespace VOK_Tests {
namespace {

// Splits a PNG held in memory into chunks and unpacks its image data into RGBA rows. ReadChunks
// walks the file with BigEndian and notes whether each checksum matches; DecodeRgba takes those
// chunks, joins and inflates the IDAT data, then undoes the row filters, with PaethPredictor
// giving one of the predictions. ReadChunks skips the first 8 bytes unread, so HasSignature has to
// be called separately.
int PaethPredictor(int A, int B, int C) {
  const int p = A + B - C;
  const int pa = std::abs(p - A), pb = std::abs(p - B), pc = std::abs(p - C);
  if (pa <= pb && pa <= pc) {
    return A;
  }
  return pb <= pc ? B : C;
}

}  // namespace

// at() throws std::out_of_range past the end. Bytes 00 00 0B 13 give 0x0B13 = 2835.
std::uint32_t BigEndian(const Bytes& Data, std::size_t At) {
  return (std::uint32_t{Data.at(At)} << 24) | (std::uint32_t{Data.at(At + 1)} << 16) |
         (std::uint32_t{Data.at(At + 2)} << 8) | std::uint32_t{Data.at(At + 3)};
}

bool HasSignature(const Bytes& File) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return File.size() >= signature.size() && std::equal(signature.begin(), signature.end(), File.begin());
}

std::vector<Chunk> ReadChunks(const Bytes& File) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= File.size()) {
    const std::uint32_t length = BigEndian(File, at);
    if (at + 12 + length > File.size()) {
      break;
    }
    Chunk chunk;
    chunk.Type.assign(File.begin() + static_cast<long>(at + 4), File.begin() + static_cast<long>(at + 8));
    chunk.Data.assign(File.begin() + static_cast<long>(at + 8), File.begin() + static_cast<long>(at + 8 + length));
    // The checksum covers type and data but not the length field, hence the start at + 4 and the
    // size length + 4.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), File.data() + at + 4, length + 4);
    chunk.CrcMatches = crc == BigEndian(File, at + 8 + length);
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

Bytes DecodeRgba(const std::vector<Chunk>& Chunks, std::uint32_t Width, std::uint32_t Height) {
  Bytes packed;
  for (const Chunk& chunk : Chunks) {
    if (chunk.Type == "IDAT") {
      packed.insert(packed.end(), chunk.Data.begin(), chunk.Data.end());
    }
  }
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(Width);
  Bytes raw(Height * (rowBytes + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  // Too much data fails with an error and too little leaves size short, so both give an empty
  // result.
  if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size()) {
    return {};
  }
  Bytes pixels(Height * rowBytes);
  for (std::size_t y = 0; y < Height; ++y) {
    const std::uint8_t filter = raw[y * (rowBytes + 1)];
    const std::uint8_t* in = &raw[y * (rowBytes + 1) + 1];
    std::uint8_t* out = &pixels[y * rowBytes];
    // Filters predict from decoded bytes, so rows go top down and bytes left to right.
    const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 4 ? out[i - 4] : 0;
      const int b = above ? above[i] : 0;
      const int c = (above && i >= 4) ? above[i - 4] : 0;
      const int predictions[] = {0, a, b, (a + b) / 2, PaethPredictor(a, b, c)};
      if (filter > 4) {
        return {};
      }
      // Sums wrap modulo 256: 250 + 10 gives 4.
      out[i] = static_cast<std::uint8_t>(in[i] + predictions[filter]);
    }
  }
  return pixels;
}

}  // namespace VOK_Tests
