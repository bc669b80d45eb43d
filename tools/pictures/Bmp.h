// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Windows bitmap files (.bmp) for the installer's pictures: 24 bits per pixel, rows
// bottom-up in BGR, each padded to a whole number of 32-bit words, as NSIS's pages want
// them. A bitmap has no transparency: pixels are laid over a matte colour first.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/Drawing.h"

namespace pictures {

inline void PutLittleEndian16(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  Out.push_back(static_cast<std::uint8_t>(Value));
  Out.push_back(static_cast<std::uint8_t>(Value >> 8));
}

inline void PutLittleEndian32(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  PutLittleEndian16(Out, Value & 0xFFFF);
  PutLittleEndian16(Out, Value >> 16);
}

// A BITMAPINFOHEADER of uncompressed pixels, with no resolution and no palette given.
void PutBitmapInfoHeader(std::vector<std::uint8_t>& Out, std::uint32_t Width, std::uint32_t Height,
                         std::uint16_t BitsPerPixel, std::uint32_t ImageBytes);

// Each pixel of Image laid over Matte by its alpha, rounded to nearest.
Canvas LaidOver(const Canvas& Image, Rgba Matte);

std::vector<std::uint8_t> EncodeBmp(const Canvas& Image, Rgba Matte);
// Throws std::runtime_error when the file cannot be written.
void WriteBmp(const std::string& Path, const Canvas& Image, Rgba Matte);

}  // namespace pictures
