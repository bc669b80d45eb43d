// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A picture as the GUI tests read it back from the screen or draw what it must show: RGB,
// top row first, and how two of them differ.

#include <cstdint>
#include <string>
#include <vector>

namespace VOK_Tests {

// Each pixel 0xRRGGBB.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

// Number of pixels where two pictures differ (their sizes must agree, else every pixel
// counts); the first difference is described in FirstDifference.
int CountDifferences(const Picture& Actual, const Picture& Expected, std::string& FirstDifference);
// Whether a picture has pixels, all of them black.
bool IsAllBlack(const Picture& Shown);
// "#RRGGBB", for messages.
std::string ColourText(std::uint32_t Colour);

}  // namespace VOK_Tests
