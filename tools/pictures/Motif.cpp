// SPDX-License-Identifier: BSD-3-Clause
#include "tools/pictures/Motif.h"

#include <cmath>
#include <vector>

namespace pictures {

namespace {

constexpr Rgba kInk = Opaque(28, 22, 38);
constexpr Rgba kBody = Opaque(255, 140, 26);
constexpr Rgba kFin = Opaque(240, 92, 20);
constexpr Rgba kStripe = Opaque(255, 248, 232);
constexpr Rgba kEyeWhite = Opaque(255, 255, 255);
constexpr Rgba kFilm = Opaque(44, 40, 52);
constexpr Rgba kFilmEdge = Opaque(84, 78, 96);
constexpr Rgba kSky = Opaque(150, 214, 246);
constexpr Rgba kSea = Opaque(58, 142, 214);
constexpr Rgba kTransparent{0, 0, 0, 0};

std::vector<Point> Mapped(const Affine& transform, std::vector<Point> points) {
  for (Point& p : points) {
    p = transform.Apply(p);
  }
  return points;
}

// Outline first, then the fill: a polygon with a dark rim of `outline` all round.
void InkedPolygon(Painter& painter, const std::vector<Point>& points, double outline, Rgba fill) {
  std::vector<Point> closed = points;
  closed.push_back(points.front());
  painter.FillPolygon(points, kInk);
  painter.StrokePolyline(closed, 2.0 * outline, kInk);
  painter.FillPolygon(points, fill);
}

void InkedEllipse(Painter& painter, const Affine& fishToDesign, Point centre, double rx, double ry, double degrees,
                  double outline, Rgba fill) {
  const Affine place =
      fishToDesign.After(Affine::Translation(centre.X, centre.Y)).After(Affine::Rotation(degrees));
  painter.FillEllipse(place.After(Affine::Scaling(rx + outline, ry + outline)), kInk);
  painter.FillEllipse(place.After(Affine::Scaling(rx, ry)), fill);
}

// The fish as the About picture and the installer show it on the film: nose a little up,
// tail swung out.
FishPose FishOnFilm(Point Centre, double Scale) {
  FishPose pose;
  pose.FishToDesign =
      Affine::Translation(Centre.X, Centre.Y).After(Affine::Rotation(-6.0)).After(Affine::Scaling(Scale, Scale));
  pose.TailDegrees = 8.0;
  pose.Outline = 0.075;
  return pose;
}

}  // namespace

void DrawFish(Painter& painter, const FishPose& pose) {
  const Affine& fish = pose.FishToDesign;
  const double o = pose.Outline;
  // The design-space length of one fish unit across the body, for the strokes: a fish
  // squashed lengthways while it turns about keeps its outline.
  const Point unitY = fish.Apply({0.0, 1.0});
  const Point origin = fish.Apply({0.0, 0.0});
  const double designUnit =
      std::sqrt((unitY.X - origin.X) * (unitY.X - origin.X) + (unitY.Y - origin.Y) * (unitY.Y - origin.Y));

  const Affine tailSwing = fish.After(Affine::Translation(-0.78, 0.0))
                               .After(Affine::Rotation(pose.TailDegrees))
                               .After(Affine::Translation(0.78, 0.0));
  InkedPolygon(painter, Mapped(tailSwing, {{-0.7, -0.14}, {-1.38, -0.6}, {-1.2, 0.0}, {-1.38, 0.6}, {-0.7, 0.14}}),
               o * designUnit, kFin);
  InkedPolygon(painter, Mapped(fish, {{-0.5, -0.4}, {-0.22, -0.78}, {0.1, -0.86}, {0.22, -0.72}, {0.36, -0.42}}),
               o * designUnit, kFin);
  InkedPolygon(painter, Mapped(fish, {{-0.32, 0.44}, {-0.16, 0.74}, {0.04, 0.72}, {0.1, 0.44}}), o * designUnit,
               kFin);

  InkedEllipse(painter, fish, {0.0, 0.0}, 0.95, 0.55, 0.0, o, kBody);
  // Two clownfish bands, inked along their sides.
  if (pose.Details) {
    InkedEllipse(painter, fish, {-0.36, 0.0}, 0.11, 0.48, 0.0, o * 0.7, kStripe);
  }
  InkedEllipse(painter, fish, {0.3, 0.0}, 0.1, 0.5, 0.0, o * 0.7, kStripe);
  InkedEllipse(painter, fish, {-0.02, 0.22}, 0.18, 0.08, -24.0, o * 0.7, kFin);

  InkedEllipse(painter, fish, {0.6, -0.16}, 0.16, 0.16, 0.0, o * 0.8, kEyeWhite);
  painter.FillEllipse(fish.After(Affine{0.085, 0.0, 0.64, 0.0, 0.085, -0.15}), kInk);
  if (pose.Details) {
    painter.FillEllipse(fish.After(Affine{0.03, 0.0, 0.61, 0.0, 0.03, -0.19}), kEyeWhite);
  }
  painter.StrokePolyline(Mapped(fish, {{0.92, 0.16}, {0.78, 0.2}}), o * designUnit, kInk);
}

void DrawFilmFrame(Painter& painter, const FilmFrame& film) {
  const Affine place = Affine::Translation(film.Centre.X, film.Centre.Y).After(Affine::Rotation(film.Degrees));
  const double halfW = film.Width / 2.0, halfH = film.Height / 2.0;
  const auto rectangle = [&](double left, double top, double right, double bottom) {
    return Mapped(place, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  };
  painter.FillPolygon(rectangle(-halfW, -halfH, halfW, halfH), kFilmEdge);
  const double rim = film.Height / 40.0;
  painter.FillPolygon(rectangle(-halfW + rim, -halfH + rim, halfW - rim, halfH - rim), kFilm);

  // The picture on the film: sky over a band of sea.
  const double windowTop = -halfH + film.Band, windowBottom = halfH - film.Band;
  const double windowHalfW = halfW - film.Band * 0.6;
  painter.FillPolygon(rectangle(-windowHalfW, windowTop, windowHalfW, windowBottom), kSky);
  const double seaTop = windowTop + (windowBottom - windowTop) * 0.55;
  painter.FillPolygon(rectangle(-windowHalfW, seaTop, windowHalfW, windowBottom), kSea);

  const double pitch = film.Width / film.Holes;
  for (int i = 0; i < film.Holes; ++i) {
    const double centreX = -halfW + pitch * (i + 0.5);
    const double holeLeft = centreX - film.HoleWidth / 2.0, holeRight = centreX + film.HoleWidth / 2.0;
    const double topCentre = -halfH + film.Band / 2.0, bottomCentre = halfH - film.Band / 2.0;
    painter.FillPolygon(
        rectangle(holeLeft, topCentre - film.HoleHeight / 2.0, holeRight, topCentre + film.HoleHeight / 2.0),
        kTransparent);
    painter.FillPolygon(
        rectangle(holeLeft, bottomCentre - film.HoleHeight / 2.0, holeRight, bottomCentre + film.HoleHeight / 2.0),
        kTransparent);
  }
}

Canvas DrawAboutPicture() {
  Canvas canvas(120, 90);
  Painter painter(canvas, Affine{});
  DrawFilmFrame(painter, FilmFrame{{60.0, 45.0}, 100.0, 62.0, -10.0, 11.0, 6.0, 5.0, 9});
  DrawFish(painter, FishOnFilm({62.0, 46.0}, 33.0));
  return canvas;
}

// The icon is designed on a 32-unit square and scaled to the size asked for. From 64 px up
// the eye's glint and the rear band are large enough to show, as in the About picture.
Canvas DrawIconAt(int size) {
  Canvas canvas(size, size);
  const double scale = size / 32.0;
  Painter painter(canvas, Affine::Scaling(scale, scale));
  DrawFilmFrame(painter, FilmFrame{{16.0, 16.0}, 30.0, 22.0, -10.0, 5.0, 3.0, 2.2, 5});
  FishPose pose;
  pose.FishToDesign =
      Affine::Translation(17.5, 16.5).After(Affine::Rotation(-6.0)).After(Affine::Scaling(10.5, 10.5));
  pose.TailDegrees = 8.0;
  pose.Outline = 0.1;
  pose.Details = size >= 64;
  DrawFish(painter, pose);
  return canvas;
}

Canvas DrawIcon() { return DrawIconAt(32); }

// Drawn with 4 x 4 samples a pixel: the installer's pictures are large enough for smooth
// edges, and a bitmap has no transparency to keep hard.
Canvas DrawInstallerSide() {
  Canvas canvas(kInstallerSideWidth, kInstallerSideHeight, kSky);
  Painter background(canvas, Affine{}, 4);
  background.FillRectangle(0.0, 206.0, kInstallerSideWidth, kInstallerSideHeight, kSea);
  // Bubbles rising from below the film.
  for (const Point bubble : {Point{40.0, 290.0}, Point{58.0, 258.0}, Point{47.0, 230.0}, Point{124.0, 276.0}}) {
    background.FillEllipse(bubble, 6.0, 6.0, kEyeWhite);
    background.FillEllipse(bubble, 4.2, 4.2, kSea);
  }

  // The film's perforations show what lies behind it.
  Canvas film(kInstallerSideWidth, kInstallerSideHeight);
  Painter painter(film, Affine{}, 4);
  DrawFilmFrame(painter, FilmFrame{{82.0, 124.0}, 140.0, 88.0, -10.0, 15.0, 8.0, 6.5, 7});
  DrawFish(painter, FishOnFilm({85.0, 126.0}, 44.0));
  LayOver(canvas, film);
  return canvas;
}

// The icon with a margin of 4 pixels above and below, and twice that at the window's edge.
Canvas DrawInstallerHeader() {
  constexpr int kMargin = 4, kSide = kInstallerHeaderHeight - 2 * kMargin;
  Canvas canvas(kInstallerHeaderWidth, kInstallerHeaderHeight, kEyeWhite);
  LayOver(canvas, DrawIconAt(kSide), kInstallerHeaderWidth - kSide - 2 * kMargin, kMargin);
  return canvas;
}

}  // namespace pictures
