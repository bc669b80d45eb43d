// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/ScreenPicture.h"

#include <algorithm>
#include <cstdio>

namespace VOK_Tests {

// FirstDifference is written only when something differs, so equal pictures leave the caller's
// text as it was. The sizes are compared first because At does not check its bounds.
int CountDifferences(const Picture& Actual, const Picture& Expected, std::string& FirstDifference) {
  if (Actual.Width != Expected.Width || Actual.Height != Expected.Height) {
    FirstDifference = "sizes differ: " + std::to_string(Actual.Width) + "x" + std::to_string(Actual.Height) +
                      " against " + std::to_string(Expected.Width) + "x" + std::to_string(Expected.Height);
    // At least 1, so that an empty expected picture against one of 4x4 still counts as different.
    return std::max(1, Expected.Width * Expected.Height);
  }
  int count = 0;
  for (int y = 0; y < Actual.Height; ++y) {
    for (int x = 0; x < Actual.Width; ++x) {
      if (Actual.At(x, y) != Expected.At(x, y)) {
        if (count == 0) {
          FirstDifference = "at (" + std::to_string(x) + ", " + std::to_string(y) +
                            "): " + ColourText(Actual.At(x, y)) + " instead of " + ColourText(Expected.At(x, y));
        }
        ++count;
      }
    }
  }
  return count;
}

bool IsAllBlack(const Picture& Shown) {
  // all_of is true for an empty range, so a picture without pixels has to be ruled out first.
  return !Shown.Pixels.empty() &&
         std::all_of(Shown.Pixels.begin(), Shown.Pixels.end(), [](std::uint32_t Pixel) { return Pixel == 0; });
}

std::string ColourText(std::uint32_t Colour) {
  // Exactly '#', six digits and the closing null; the mask below keeps the number to six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(Colour & 0xFFFFFFU));
  return text;
}

}  // namespace VOK_Tests
