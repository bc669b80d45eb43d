// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/Png.h"

#include <stdexcept>
#include <string_view>

#include <zlib.h>

#include "tools/pictures/PictureFile.h"

namespace pictures {

namespace {

// Builds a PNG in memory and hands the finished bytes to WritePictureFile, so a compression
// failure throws before the file is touched. EncodePng appends the signature and then the chunks
// in order. PutChunk frames each payload with its length, type and CRC, and PutBigEndian writes
// the 32-bit fields, highest byte first.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Marks where the type begins, since out already holds the signature, any earlier chunks and
  // this length, which the CRC must leave out.
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk type and its data, not the length.
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> Header(const Canvas& canvas) {
  std::vector<std::uint8_t> data;
  PutBigEndian(data, static_cast<std::uint32_t>(canvas.Width()));
  PutBigEndian(data, static_cast<std::uint32_t>(canvas.Height()));
  const std::uint8_t bitDepth = 8, colourType = 6, compression = 0, filter = 0, interlace = 0;
  data.insert(data.end(), {bitDepth, colourType, compression, filter, interlace});
  return data;
}

std::vector<std::uint8_t> Resolution() {
  std::vector<std::uint8_t> data;
  PutBigEndian(data, kPngPixelsPerMetre);
  PutBigEndian(data, kPngPixelsPerMetre);
  data.push_back(1);  // unit: the metre
  return data;
}

// Every row with filter type 0 (none), then deflated as one zlib stream.
std::vector<std::uint8_t> ImageData(const Canvas& canvas) {
  std::vector<std::uint8_t> raw;
  // One filter byte a row plus four bytes a pixel: a 32 x 32 canvas takes 32 * (1 + 128) = 4128
  // bytes.
  raw.reserve(static_cast<std::size_t>(canvas.Height()) * (1 + 4 * static_cast<std::size_t>(canvas.Width())));
  for (int y = 0; y < canvas.Height(); ++y) {
    raw.push_back(0);
    for (int x = 0; x < canvas.Width(); ++x) {
      const Rgba& p = canvas.At(x, y);
      raw.insert(raw.end(), {p.R, p.G, p.B, p.A});
    }
  }
  // The worst-case length goes in; compress2 overwrites size with the length really used, to which
  // packed is cut afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  packed.resize(size);
  return packed;
}

}  // namespace

// PNG wants gAMA and pHYs before IDAT, and IEND last; with no data, its CRC covers the type alone.
std::vector<std::uint8_t> EncodePng(const Canvas& canvas) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", Header(canvas));
  std::vector<std::uint8_t> gamma;
  PutBigEndian(gamma, kPngGamma);
  PutChunk(out, "gAMA", gamma);
  PutChunk(out, "pHYs", Resolution());
  PutChunk(out, "IDAT", ImageData(canvas));
  PutChunk(out, "IEND", {});
  return out;
}

void WritePng(const std::string& path, const Canvas& canvas) { WritePictureFile(path, EncodePng(canvas)); }

}  // namespace pictures
