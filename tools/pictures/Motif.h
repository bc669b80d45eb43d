// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Vistrel's motif: a cartoon fish on a slanted frame of film. The About picture, the
// application icon and the sample video all draw the same fish.

#include "tools/pictures/Drawing.h"

namespace pictures {

struct FishPose {
  // Maps the fish's own frame to the design: the fish faces +x, its body centre at the
  // origin, its nose near x = 1 and its tail fin reaching x = -1.4; y points down.
  Affine FishToDesign;
  // The tail fin's swing about the tail's root, in degrees.
  double TailDegrees = 0.0;
  // Width of the dark outline, in the fish's own units.
  double Outline = 0.09;
  // The glint in the eye and the rear band; too small to draw in the icon.
  bool Details = true;
};

void DrawFish(Painter& painter, const FishPose& pose);

struct FilmFrame {
  Point Centre;
  double Width = 100.0;
  double Height = 62.0;
  double Degrees = -10.0;
  // Height of the perforated band along the top and the bottom edge.
  double Band = 11.0;
  double HoleWidth = 6.0;
  double HoleHeight = 5.0;
  int Holes = 9;
};

// The film's perforations are left transparent.
void DrawFilmFrame(Painter& painter, const FilmFrame& film);

// The About picture (120 x 90) and the application icon (32 x 32): hard-edged, every
// pixel fully opaque or fully transparent.
Canvas DrawAboutPicture();
Canvas DrawIcon();

// The application icon's motif at size x size pixels, for the desktop's icon theme.
Canvas DrawIconAt(int size);
// The sizes drawn for the icon theme besides the 32 x 32 window icon.
inline constexpr int kThemeIconSizes[] = {48, 64, 128, 256};

// The installer's pictures at the sizes its pages show them, fully opaque: the film and
// the fish over sky and sea on the side of the welcome and finish pages (164 x 314), and
// the icon at the right of the white header of the other pages (150 x 57).
Canvas DrawInstallerSide();
Canvas DrawInstallerHeader();
inline constexpr int kInstallerSideWidth = 164, kInstallerSideHeight = 314;
inline constexpr int kInstallerHeaderWidth = 150, kInstallerHeaderHeight = 57;

}  // namespace pictures
