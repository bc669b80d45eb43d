// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A small stroke font for the sample video's title and frame counter: each glyph is a
// few round-capped lines, so text scales to any size with the vector rasteriser.
// Covers the letters of "Vistrel" and "Frame" and the ten digits.

#include <string_view>

#include "tools/pictures/Drawing.h"

namespace sample {

struct TextStyle {
  double CapHeight = 20.0;  // design units from the top of a capital to the baseline
  double Stroke = 3.0;      // line width, design units
  double Spacing = 0.12;    // extra space after each glyph, in cap heights
};

// Width of the text as DrawText lays it out, in design units.
double TextWidth(std::string_view text, const TextStyle& style);
// Draws the text with the top of its capitals at `topLeft`. Unknown characters take a
// space's width.
void DrawText(pictures::Painter& painter, std::string_view text, pictures::Point topLeft, const TextStyle& style,
              pictures::Rgba colour);

}  // namespace sample
