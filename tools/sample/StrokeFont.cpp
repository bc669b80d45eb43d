// SPDX-License-Identifier: BSD-3-Clause
#include "tools/sample/StrokeFont.h"

#include <cmath>
#include <vector>

namespace sample {

namespace {

using pictures::Point;
using Stroke = std::vector<Point>;

// Coordinates and the advance are fractions of the cap height, and the points are centre lines:
// DrawText scales them and applies the line width, which does not grow with CapHeight.
struct Glyph {
  double Advance = 0.6;  // in cap heights
  std::vector<Stroke> Strokes;
};

// Points on an elliptic arc from `fromDegrees` to `toDegrees` (y down: 90 is straight down).
Stroke Arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees) {
  Stroke points;
  // About one segment per ten degrees, at least four: 180 to 90 gives 9 segments and 10 points.
  // Both ends are included, so a 0 to 360 arc returns to its start and closes the loop. An end
  // angle below the start sweeps the other way.
  const int steps = std::max(4, static_cast<int>(std::abs(toDegrees - fromDegrees) / 10.0));
  for (int i = 0; i <= steps; ++i) {
    const double degrees = fromDegrees + (toDegrees - fromDegrees) * i / steps;
    points.push_back(
        {cx + rx * pictures::CosineOfTurns(degrees / 360.0), cy + ry * pictures::SineOfTurns(degrees / 360.0)});
  }
  return points;
}

// Makes one polyline of both parts, so any gap between them is drawn as a straight line. In '6' it
// is the left side from y 0.5 down to 0.7.
Stroke Then(Stroke first, const Stroke& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Cap height 1, baseline at y = 1, x-height at y = 0.42.
Glyph GlyphOf(char c) {
  switch (c) {
    case 'V':
      return {0.78, {{{0.02, 0.0}, {0.36, 1.0}, {0.7, 0.0}}}};
    case 'F':
      return {0.6, {{{0.56, 0.0}, {0.06, 0.0}, {0.06, 1.0}}, {{0.06, 0.48}, {0.46, 0.48}}}};
    case 'i':
      // The second stroke is only 0.01 long; its round caps make it the dot.
      return {0.24, {{{0.08, 0.42}, {0.08, 1.0}}, {{0.08, 0.14}, {0.08, 0.15}}}};
    case 'l':
      return {0.24, {{{0.08, 0.0}, {0.08, 1.0}}}};
    case 't':
      return {
          0.44,
          {Then({{0.14, 0.12}, {0.14, 0.84}}, Arc(0.3, 0.84, 0.16, 0.16, 180, 90)), {{0.0, 0.42}, {0.36, 0.42}}}};
    case 'r':
      return {0.44, {{{0.08, 0.42}, {0.08, 1.0}}, Arc(0.34, 0.72, 0.26, 0.28, 180, 282)}};
    case 's':
      // Both arcs meet at (0.24, 0.72): -270 is the bottom of the upper one, -90 the top of the
      // lower.
      return {0.52, {Then(Arc(0.24, 0.57, 0.2, 0.15, -20, -270), Arc(0.24, 0.86, 0.2, 0.14, -90, 160))}};
    case 'e':
      // The bar ends at (0.52, 0.71), where the arc starts; it runs over the top and stops at
      // -310, lower right, leaving the mouth open.
      return {0.58, {Then({{0.04, 0.71}, {0.52, 0.71}}, Arc(0.28, 0.71, 0.24, 0.29, 0, -310))}};
    case 'a':
      return {0.58, {Arc(0.26, 0.71, 0.22, 0.29, 0, 360), {{0.48, 0.42}, {0.48, 1.0}}}};
    case 'm':
      return {0.86,
              {{{0.08, 0.42}, {0.08, 1.0}},
               Then(Arc(0.24, 0.62, 0.16, 0.18, 180, 360), {{0.4, 1.0}}),
               Then(Arc(0.56, 0.62, 0.16, 0.18, 180, 360), {{0.72, 1.0}})}};
    case '0':
      return {0.62, {Arc(0.3, 0.5, 0.26, 0.5, 0, 360)}};
    case '1':
      return {0.62, {{{0.12, 0.2}, {0.34, 0.0}, {0.34, 1.0}}}};
    case '2':
      return {0.62, {Then(Arc(0.3, 0.28, 0.25, 0.27, -165, 25), {{0.04, 1.0}, {0.58, 1.0}})}};
    case '3':
      return {0.62, {Then(Arc(0.28, 0.26, 0.23, 0.25, -160, 90), Arc(0.28, 0.73, 0.27, 0.27, -90, 160))}};
    case '4':
      return {0.62, {{{0.46, 1.0}, {0.46, 0.0}, {0.02, 0.7}, {0.6, 0.7}}}};
    case '5':
      return {0.62, {Then({{0.54, 0.0}, {0.12, 0.0}, {0.08, 0.46}}, Arc(0.3, 0.68, 0.26, 0.32, -130, 150))}};
    case '6':
      return {0.62, {Then(Arc(0.32, 0.5, 0.26, 0.5, -60, -180), Arc(0.32, 0.7, 0.26, 0.3, 180, 540))}};
    case '7':
      return {0.62, {{{0.02, 0.0}, {0.58, 0.0}, {0.22, 1.0}}}};
    case '8':
      return {0.62, {Arc(0.3, 0.25, 0.21, 0.25, 0, 360), Arc(0.3, 0.74, 0.26, 0.26, 0, 360)}};
    case '9':
      return {0.62, {Then(Arc(0.3, 0.3, 0.26, 0.3, 0, 360), Arc(0.3, 0.5, 0.26, 0.5, 0, 120))}};
    default:
      return {0.4, {}};
  }
}

}  // namespace

double TextWidth(std::string_view text, const TextStyle& style) {
  double width = 0.0;
  for (const char c : text) {
    width += (GlyphOf(c).Advance + style.Spacing) * style.CapHeight;
  }
  // The last glyph's spacing is dropped, and half a stroke is added for each side. With the
  // default style "V" gives 18 - 2.4 + 3 = 18.6.
  return text.empty() ? 0.0 : width - style.Spacing * style.CapHeight + style.Stroke;
}

void DrawText(pictures::Painter& painter, std::string_view text, Point topLeft, const TextStyle& style,
              pictures::Rgba colour) {
  // Half a stroke in from the left, so the text's left edge lies on topLeft.X.
  double x = topLeft.X + style.Stroke / 2.0;
  for (const char c : text) {
    const Glyph glyph = GlyphOf(c);
    for (const Stroke& stroke : glyph.Strokes) {
      Stroke placed;
      for (const Point& p : stroke) {
        placed.push_back({x + p.X * style.CapHeight, topLeft.Y + p.Y * style.CapHeight});
      }
      painter.StrokePolyline(placed, style.Stroke, colour);
    }
    // Must stay the same step as in TextWidth, or measured and drawn widths drift apart.
    x += (glyph.Advance + style.Spacing) * style.CapHeight;
  }
}

}  // namespace sample
