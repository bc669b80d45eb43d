// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Windows icon files (.ico) for the program's icon: one directory entry per size, each
// image 32 bits per pixel with its alpha. Images of 256 pixels and more are stored as PNG,
// as Windows expects at that size; the smaller ones as a device-independent bitmap (the
// colour rows bottom-up in BGRA, then the one-bit transparency mask), which every part of
// Windows reads.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/Drawing.h"

namespace pictures {

// The sizes the program's icon file holds: the small and the large icons of Explorer and
// the task bar at 100 % and higher scales.
inline constexpr int kIcoSizes[] = {16, 32, 48, 256};
inline constexpr int kIcoPngFrom = 256;

// Throws std::invalid_argument for no images, or an image wider or taller than 256 or
// not square.
std::vector<std::uint8_t> EncodeIco(const std::vector<Canvas>& images);
// Throws std::runtime_error when the file cannot be written.
void WriteIco(const std::string& path, const std::vector<Canvas>& images);

}  // namespace pictures
