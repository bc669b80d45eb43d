// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/Drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pictures {

// Rasterises shapes by asking, pixel by pixel, how many sample points lie inside them. Each
// Painter method reduces its shape to a bounding box and an inside test, both in design
// coordinates, and passes them to FillShape. That maps the box to pixels, maps each sample back
// through the inverse transform, and gives the count to Canvas::Cover, which blends the colour in.
// Later shapes therefore paint over earlier ones, and the order of calls matters. Transforms
// handed to a Painter or to FillEllipse need a non-zero determinant, because inverting divides by
// it.
Affine Affine::Inverse() const {
  const double det = A * E - B * D;
  const double ia = E / det, ib = -B / det, id = -D / det, ie = A / det;
  return {ia, ib, -(ia * C + ib * F), id, ie, -(id * C + ie * F)};
}

// Matrix product of this transform and first, so the order matters: Translation(5,
// 0).After(Scaling(2, 2)) takes x = 1 to 7, while the reverse order takes it to 12.
Affine Affine::After(const Affine& first) const {
  return {A * first.A + B * first.D, A * first.B + B * first.E, A * first.C + B * first.F + C,
          D * first.A + E * first.D, D * first.B + E * first.E, D * first.C + E * first.F + F};
}

double SineOfTurns(double turns) {
  // Whole turns are dropped first: 1.4 turns becomes 0.4, and 0.75 becomes -0.25.
  double r = turns - std::floor(turns + 0.5);  // [-0.5, 0.5)
  // Folds the outer quarters back by sin(pi - a) = sin(a), so 0.4 turns becomes 0.1. The series
  // below is cut off after a few terms and stays accurate only for small arguments.
  if (r > 0.25) {
    r = 0.5 - r;
  }
  if (r < -0.25) {
    r = -0.5 - r;
  }
  const double x = 2.0 * std::numbers::pi * r;  // [-pi/2, pi/2]
  const double x2 = x * x;
  // Taylor series to x^17, by Horner's rule.
  double sum = 1.0;
  // Runs from the innermost bracket outwards: n = 17 divides by 17 * 16, and the last pass, n = 3,
  // by 3 * 2. The factor x taken out of every term is put back in the return.
  for (int n = 17; n >= 3; n -= 2) {
    sum = 1.0 - sum * x2 / (static_cast<double>(n) * (n - 1));
  }
  return x * sum;
}

Affine Affine::Rotation(double degrees) {
  const double c = CosineOfTurns(degrees / 360.0), s = SineOfTurns(degrees / 360.0);
  return {c, -s, 0.0, s, c, 0.0};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : FWidth(width),
      FHeight(height),
      FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// The alpha of colour is blended like the other channels and does not act as an opacity. Full
// coverage with a transparent colour therefore clears the pixel, which is how holes are cut.
void Canvas::Cover(int x, int y, Rgba colour, int covered, int samples) {
  if (covered <= 0) {
    return;
  }
  Rgba& pixel = At(x, y);
  if (covered >= samples) {
    pixel = colour;
    return;
  }
  // Integer blend, rounded half up, so that the result is the same on every machine.
  const int kept = samples - covered;
  // With 255 over 0 and 1 sample of 4 covered, this gives (255 + 0 + 2) / 4 = 64.
  const auto mix = [&](std::uint8_t over, std::uint8_t under) {
    return static_cast<std::uint8_t>((over * covered + under * kept + samples / 2) / samples);
  };
  pixel = {mix(colour.R, pixel.R), mix(colour.G, pixel.G), mix(colour.B, pixel.B), mix(colour.A, pixel.A)};
}

void LayOver(Canvas& Below, const Canvas& Above, int Left, int Top) {
  // A negative offset skips the rows of Above that would land before row 0: Top = -3 starts at y =
  // 3.
  for (int y = std::max(0, -Top); y < Above.Height() && y + Top < Below.Height(); ++y) {
    for (int x = std::max(0, -Left); x < Above.Width() && x + Left < Below.Width(); ++x) {
      const Rgba& p = Above.At(x, y);
      // The alpha serves as a sample count out of 255, so 0 leaves the pixel below alone and 255
      // replaces it. The colour is passed as opaque so that an opaque pixel below stays opaque.
      Below.Cover(x + Left, y + Top, Opaque(p.R, p.G, p.B), p.A, 255);
    }
  }
}

// Under a rotation this is the upright box around the tilted pixel, larger than the pixel itself,
// so tests against it may report an edge needlessly but do not miss one.
Painter::Box Painter::PixelDesignBox(int x, int y) const {
  Box box{1e300, 1e300, -1e300, -1e300};
  // Bit 0 of corner picks the right side and bit 1 the bottom one.
  for (int corner = 0; corner < 4; ++corner) {
    const Point p =
        FPixelToDesign.Apply({static_cast<double>(x + (corner & 1)), static_cast<double>(y + (corner >> 1))});
    box.Left = std::min(box.Left, p.X), box.Right = std::max(box.Right, p.X);
    box.Top = std::min(box.Top, p.Y), box.Bottom = std::max(box.Bottom, p.Y);
  }
  return box;
}

// The canvas is held by reference and must outlive the painter.
Painter::Painter(Canvas& canvas, const Affine& designToPixel, int samplesPerAxis)
    : FCanvas(canvas),
      FDesignToPixel(designToPixel),
      FPixelToDesign(designToPixel.Inverse()),
      FSamplesPerAxis(std::max(1, samplesPerAxis)) {}

template <typename Inside>
void Painter::FillShape(const Box& designBox, const Inside& inside, Rgba colour) {
  const auto everyBoxOnTheEdge = [](const Box&) { return Reach::Edge; };
  FillShape(designBox, everyBoxOnTheEdge, inside, colour);
}

// For each pixel prepare runs just before inside is asked about its samples; StrokePolyline
// depends on this order, as the two share a list. The design box must hold the whole shape, since
// nothing outside it is visited.
template <typename Prepare, typename Inside>
void Painter::FillShape(const Box& designBox, const Prepare& prepare, const Inside& inside, Rgba colour) {
  // The pixel rectangle that holds the design box's four mapped corners.
  const Point corners[] = {{designBox.Left, designBox.Top},
                           {designBox.Right, designBox.Top},
                           {designBox.Left, designBox.Bottom},
                           {designBox.Right, designBox.Bottom}};
  // An affine map turns the box into a parallelogram, whose extremes lie at its corners, so four
  // points are enough.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Point& corner : corners) {
    const Point p = FDesignToPixel.Apply(corner);
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int x1 = std::min(FCanvas.Width() - 1, static_cast<int>(std::floor(maxX)));
  const int y1 = std::min(FCanvas.Height() - 1, static_cast<int>(std::floor(maxY)));
  const int n = FSamplesPerAxis;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Reach reach = prepare(PixelDesignBox(x, y));
      if (reach == Reach::None) {
        continue;
      }
      if (reach == Reach::Whole) {
        FCanvas.Cover(x, y, colour, 1, 1);
        continue;
      }
      int covered = 0;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          // Samples sit at the centres of the sub-cells: with n = 4, at 0.125, 0.375, 0.625 and
          // 0.875 of the pixel.
          const Point sample{x + (sx + 0.5) / n, y + (sy + 0.5) / n};
          if (inside(FPixelToDesign.Apply(sample))) {
            ++covered;
          }
        }
      }
      FCanvas.Cover(x, y, colour, covered, n * n);
    }
  }
}

void Painter::FillPolygon(const std::vector<Point>& points, Rgba colour) {
  if (points.size() < 3) {
    return;
  }
  Box box{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const Point& p : points) {
    box.Left = std::min(box.Left, p.X), box.Right = std::max(box.Right, p.X);
    box.Top = std::min(box.Top, p.Y), box.Bottom = std::max(box.Bottom, p.Y);
  }
  // Even-odd rule by counting edge crossings of a ray towards +x.
  FillShape(
      box,
      [&](Point q) {
        bool in = false;
        // Starting j at the last point supplies the closing edge, so callers need not repeat the
        // first point.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          const Point& a = points[i];
          const Point& b = points[j];
          // The two comparisons of Y differ only for edges that cross the ray's height, so
          // horizontal edges are skipped and the division is never by zero. A vertex at exactly
          // that height counts as below it for both of its edges, which keeps it from being
          // counted twice.
          if ((a.Y > q.Y) != (b.Y > q.Y) && q.X < (b.X - a.X) * (q.Y - a.Y) / (b.Y - a.Y) + a.X) {
            in = !in;
          }
        }
        return in;
      },
      colour);
}

// A rim point has X = A cos t + B sin t + C, which peaks at C plus the root of A * A + B * B; Y
// does the same with D and E. Samples are taken back to the unit disc, where the test is a plain
// radius.
void Painter::FillEllipse(const Affine& unitToDesign, Rgba colour) {
  // The design box of the mapped unit disc: half-extents from the transform's rows.
  const double halfX = std::sqrt(unitToDesign.A * unitToDesign.A + unitToDesign.B * unitToDesign.B);
  const double halfY = std::sqrt(unitToDesign.D * unitToDesign.D + unitToDesign.E * unitToDesign.E);
  const Box box{unitToDesign.C - halfX, unitToDesign.F - halfY, unitToDesign.C + halfX, unitToDesign.F + halfY};
  const Affine designToUnit = unitToDesign.Inverse();
  FillShape(
      box,
      [&](Point q) {
        const Point u = designToUnit.Apply(q);
        return u.X * u.X + u.Y * u.Y <= 1.0;
      },
      colour);
}

void Painter::FillEllipse(Point centre, double radiusX, double radiusY, Rgba colour) {
  FillEllipse(Affine{radiusX, 0.0, centre.X, 0.0, radiusY, centre.Y}, colour);
}

// A sample is inside when it lies within half the width of some segment, which rounds caps and
// joins by itself. All segments form one shape, so a joint is not blended twice.
void Painter::StrokePolyline(const std::vector<Point>& points, double width, Rgba colour) {
  if (points.empty()) {
    return;
  }
  const double half = width / 2.0;
  const double limit = half * half;
  struct Segment {
    Point A;
    double Dx, Dy, LengthSquared;
    Box Reach;  // the segment's box grown by half the width
  };
  std::vector<Segment> segments;
  Box box{1e300, 1e300, -1e300, -1e300};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1 < points.size() ? i + 1 : i];
    // The last point starts no segment, except that a single point becomes one of zero length and
    // is drawn as a disc.
    if (i + 1 < points.size() || points.size() == 1) {
      const double dx = b.X - a.X, dy = b.Y - a.Y;
      const Box reach{std::min(a.X, b.X) - half, std::min(a.Y, b.Y) - half, std::max(a.X, b.X) + half,
                      std::max(a.Y, b.Y) + half};
      segments.push_back({a, dx, dy, dx * dx + dy * dy, reach});
      box = {std::min(box.Left, reach.Left), std::min(box.Top, reach.Top), std::max(box.Right, reach.Right),
             std::max(box.Bottom, reach.Bottom)};
    }
  }
  const auto distanceSquared = [](const Segment& segment, Point q) {
    const double px = q.X - segment.A.X, py = q.Y - segment.A.Y;
    // t is the foot of the perpendicular along the segment, clamped to its ends. From (0, 0) to
    // (10, 0), the point (13, 4) gives t = 1.3, cut to 1, and a squared distance of 9 + 16 = 25.
    double t = segment.LengthSquared > 0.0 ? (px * segment.Dx + py * segment.Dy) / segment.LengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * segment.Dx, ey = py - t * segment.Dy;
    return ex * ex + ey * ey;
  };
  // Only the segments that reach a pixel are tested for its samples, and a pixel whose
  // whole square lies within the line, or clear of it, takes no samples at all.
  // Pixels come row by row; without rotation a row's pixels share their vertical extent,
  // so the segments reaching that band are found once per row.
  std::vector<const Segment*> band;
  // Extents no pixel has, so the first pixel builds the band.
  double bandTop = 1e300, bandBottom = -1e300;
  // Holds pointers into segments, which must not grow from here on. It is refilled for each pixel
  // and read by inside.
  std::vector<const Segment*> near;
  const auto prepare = [&](const Box& pixel) {
    if (pixel.Top != bandTop || pixel.Bottom != bandBottom) {
      bandTop = pixel.Top, bandBottom = pixel.Bottom;
      band.clear();
      for (const Segment& segment : segments) {
        if (segment.Reach.Top <= pixel.Bottom && pixel.Top <= segment.Reach.Bottom) {
          band.push_back(&segment);
        }
      }
    }
    near.clear();
    for (const Segment* segment : band) {
      if (segment->Reach.Left <= pixel.Right && pixel.Left <= segment->Reach.Right) {
        near.push_back(segment);
      }
    }
    if (near.empty()) {
      return Reach::None;
    }
    const Point centre{(pixel.Left + pixel.Right) / 2.0, (pixel.Top + pixel.Bottom) / 2.0};
    const double w = pixel.Right - pixel.Left, h = pixel.Bottom - pixel.Top;
    // Half the diagonal is the furthest any point of the pixel lies from its centre, so distances
    // within the pixel differ from the centre's by no more than this.
    const double corner = std::sqrt(w * w + h * h) / 2.0;
    double nearest = 1e300;
    for (const Segment* segment : near) {
      nearest = std::min(nearest, distanceSquared(*segment, centre));
    }
    const double distance = std::sqrt(nearest);
    // With half = 5 and a unit pixel, corner is about 0.71: a centre 4 away is wholly covered, one
    // 5.8 away is clear, and one 5 away needs its samples tested.
    if (distance + corner <= half) {
      return Reach::Whole;
    }
    if (distance - corner > half) {
      return Reach::None;
    }
    return Reach::Edge;
  };
  const auto inside = [&](Point q) {
    for (const Segment* segment : near) {
      if (distanceSquared(*segment, q) <= limit) {
        return true;
      }
    }
    return false;
  };
  FillShape(box, prepare, inside, colour);
}

// Goes through FillPolygon so that a rotated transform works too; swapped sides fill the same
// area, as the even-odd rule ignores direction.
void Painter::FillRectangle(double left, double top, double right, double bottom, Rgba colour) {
  FillPolygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, colour);
}

}  // namespace pictures
