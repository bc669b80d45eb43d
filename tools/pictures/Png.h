// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// PNG output for the program's pictures: 8-bit RGBA (colour type 6), not interlaced,
// with the gamma (1/2.2) and the resolution (72 dots per inch) recorded.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/Drawing.h"

namespace pictures {

inline constexpr std::uint32_t kPngGamma = 45455;          // 1/2.2 in units of 1/100000
inline constexpr std::uint32_t kPngPixelsPerMetre = 2835;  // 72 dots per inch

std::vector<std::uint8_t> EncodePng(const Canvas& canvas);
// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::string& path, const Canvas& canvas);

}  // namespace pictures
