// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// A small vector rasteriser for the program's pictures and the sample video.
// Shapes are given in design coordinates and mapped to pixels by an affine transform.
// Each pixel is sampled on an n x n grid of points: with n = 1 the one sample sits at
// the pixel's centre, so a shape either covers a pixel or not, and a picture drawn that
// way has only fully opaque or fully transparent pixels.

#include <cstdint>
#include <vector>

namespace pictures {

struct Rgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// sin(2 pi turns) from + and * alone, the same to the last bit on every machine (the C
// library's sine may differ in the last bit between processors, and a pixel sample lying
// on an edge would then flip). Accurate to about 1e-13.
double SineOfTurns(double turns);
inline double CosineOfTurns(double turns) { return SineOfTurns(turns + 0.25); }

struct Point {
  double X = 0.0, Y = 0.0;
};

// x' = A x + B y + C, y' = D x + E y + F.
struct Affine {
  double A = 1.0, B = 0.0, C = 0.0, D = 0.0, E = 1.0, F = 0.0;

  Point Apply(Point p) const { return {A * p.X + B * p.Y + C, D * p.X + E * p.Y + F}; }
  Affine Inverse() const;
  // The transform that applies `first`, then this one.
  Affine After(const Affine& first) const;

  static Affine Translation(double dx, double dy) { return {1.0, 0.0, dx, 0.0, 1.0, dy}; }
  static Affine Scaling(double sx, double sy) { return {sx, 0.0, 0.0, 0.0, sy, 0.0}; }
  // Turns by `degrees`; with y pointing down a positive angle turns clockwise on screen.
  static Affine Rotation(double degrees);
};

class Canvas {
public:
  Canvas(int width, int height, Rgba fill = {});

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const Rgba& At(int x, int y) const { return FPixels[Index(x, y)]; }
  Rgba& At(int x, int y) { return FPixels[Index(x, y)]; }
  const std::vector<Rgba>& Pixels() const { return FPixels; }
  // Paints colour over the pixel with `covered` of `samples` samples inside the shape.
  void Cover(int x, int y, Rgba colour, int covered, int samples);

private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
  }

  int FWidth;
  int FHeight;
  std::vector<Rgba> FPixels;
};

// Lays Above over Below with its top-left corner at (Left, Top), each pixel by its alpha;
// what falls outside Below is left out.
void LayOver(Canvas& Below, const Canvas& Above, int Left = 0, int Top = 0);

class Painter {
public:
  // samplesPerAxis = 1: hard edges, no partial coverage.
  Painter(Canvas& canvas, const Affine& designToPixel, int samplesPerAxis = 1);

  void FillPolygon(const std::vector<Point>& points, Rgba colour);
  // The unit disc mapped by unitToDesign: any ellipse, turned or squashed.
  void FillEllipse(const Affine& unitToDesign, Rgba colour);
  void FillEllipse(Point centre, double radiusX, double radiusY, Rgba colour);
  // Round-capped, round-joined line through the points.
  void StrokePolyline(const std::vector<Point>& points, double width, Rgba colour);
  void FillRectangle(double left, double top, double right, double bottom, Rgba colour);

private:
  struct Box {
    double Left, Top, Right, Bottom;
  };
  // What a shape's quick look at one pixel found: none of it, all of it, or an edge
  // through it, whose samples must be tested one by one.
  enum class Reach { None, Whole, Edge };
  // Paints the pixels whose samples `inside` accepts; `prepare` sees each pixel's design box
  // first and may settle the pixel at once, or narrow what `inside` has to test.
  template <typename Prepare, typename Inside>
  void FillShape(const Box& designBox, const Prepare& prepare, const Inside& inside, Rgba colour);
  template <typename Inside>
  void FillShape(const Box& designBox, const Inside& inside, Rgba colour);
  Box PixelDesignBox(int x, int y) const;

  Canvas& FCanvas;
  Affine FDesignToPixel;
  Affine FPixelToDesign;
  int FSamplesPerAxis;
};

}  // namespace pictures
