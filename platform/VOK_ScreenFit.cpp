// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace {

// Fits a window to a video using integer arithmetic on sizes and rectangles, with no state kept
// between calls. FitWindowToVideoFrame gets the panel size from FitPanelToWorkArea, rebuilds the
// outer frame around it and passes that to KeepInsideWorkArea. The work area comes in as an
// argument, and WorkAreaAround can pick one from a list of screens. An area without a positive
// width and height switches the limits off, so each entry point tests for it before using the
// area.
bool Known(TVOK_Size Area) { return Area.Width > 0 && Area.Height > 0; }

// Value * Numerator / Denominator rounded to the nearest integer, in 64 bits.
int ScaleRounded(int Value, int Numerator, int Denominator) {
  // Widened before multiplying, so the product cannot overflow int. 1080 * 1000 / 1920 is 562.5
  // and gives 2161920 / 3840 = 563.
  const std::int64_t product = static_cast<std::int64_t>(Value) * Numerator;
  return static_cast<int>((2 * product + Denominator) / (2 * static_cast<std::int64_t>(Denominator)));
}

// The outer edge that keeps a length inside [Start, Start + Room), or on Start when it
// is longer than the room.
int KeepInside(int Edge, int Length, int Start, int Room) {
  // max comes last so that Start wins: with Start 0 and Room 1920, length 400 at 1800 moves to
  // 1520, while length 2000 gives -80 and then 0.
  return std::max(Start, std::min(Edge, Start + Room - Length));
}

bool ContainsPoint(const TVOK_Rect& Area, int X, int Y) {
  // The right and bottom edges are exclusive, so a point on the border of two adjoining screens
  // lies on only one.
  return X >= Area.Left && Y >= Area.Top && X - Area.Left < Area.Width && Y - Area.Top < Area.Height;
}

TVOK_Rect AroundScreens(const std::vector<TVOK_Screen>& Screens) {
  if (Screens.empty()) {
    return {};
  }
  // Seeded from a real screen, since zeros would pull the origin into the rectangle.
  int left = Screens.front().Bounds.Left;
  int top = Screens.front().Bounds.Top;
  int right = left + Screens.front().Bounds.Width;
  int bottom = top + Screens.front().Bounds.Height;
  for (const TVOK_Screen& screen : Screens) {
    left = std::min(left, screen.Bounds.Left);
    top = std::min(top, screen.Bounds.Top);
    right = std::max(right, screen.Bounds.Left + screen.Bounds.Width);
    bottom = std::max(bottom, screen.Bounds.Top + screen.Bounds.Height);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

TVOK_Size FitPanelToWorkArea(TVOK_Size Video, TVOK_Size Chrome, TVOK_Size WorkArea) {
  // Also keeps a zero video side from becoming a divisor in ScaleRounded.
  if (!Known(WorkArea) || Video.Width <= 0 || Video.Height <= 0) {
    return Video;
  }
  // Chrome larger than the work area still leaves one pixel of room.
  const int roomWidth = std::max(1, WorkArea.Width - Chrome.Width);
  const int roomHeight = std::max(1, WorkArea.Height - Chrome.Height);
  if (Video.Width <= roomWidth && Video.Height <= roomHeight) {
    return Video;
  }
  // The side that runs out of room first takes the whole room; the other follows the
  // picture's aspect ratio and, rounded, still fits its own room.
  if (static_cast<std::int64_t>(Video.Width) * roomHeight >= static_cast<std::int64_t>(Video.Height) * roomWidth) {
    // A 4000 x 1 video in a room 1000 wide rounds to height 0, hence the minimum of 1.
    return {roomWidth, std::max(1, ScaleRounded(Video.Height, roomWidth, Video.Width))};
  }
  return {std::max(1, ScaleRounded(Video.Width, roomHeight, Video.Height)), roomHeight};
}

TVOK_Point KeepInsideWorkArea(const TVOK_Rect& Outer, const TVOK_Rect& WorkArea) {
  if (!Known({WorkArea.Width, WorkArea.Height})) {
    return {Outer.Left, Outer.Top};
  }
  return {KeepInside(Outer.Left, Outer.Width, WorkArea.Left, WorkArea.Width),
          KeepInside(Outer.Top, Outer.Height, WorkArea.Top, WorkArea.Height)};
}

TVOK_Rect WorkAreaAround(const TVOK_Rect& Outer, const std::vector<TVOK_Screen>& Screens,
                         const TVOK_Rect& Desktop) {
  const int centreX = Outer.Left + Outer.Width / 2;
  const int centreY = Outer.Top + Outer.Height / 2;
  for (const TVOK_Screen& screen : Screens) {
    if (ContainsPoint(screen.Bounds, centreX, centreY)) {
      return screen.WorkArea;
    }
  }
  return Known({Desktop.Width, Desktop.Height}) ? Desktop : AroundScreens(Screens);
}

TVOK_Placement FitWindowToVideoFrame(TVOK_Size Video, int StripHeight, const TVOK_Rect& Bounds, TVOK_Size Client,
                                     const TVOK_Rect& WorkArea) {
  // What the outer frame adds to the client area, taken as unchanged by the fit.
  const TVOK_Size frame{Bounds.Width - Client.Width, Bounds.Height - Client.Height};
  const TVOK_Size panel =
      FitPanelToWorkArea(Video, {frame.Width, frame.Height + StripHeight}, {WorkArea.Width, WorkArea.Height});
  const int left = Bounds.Left - (panel.Width - Client.Width) / 2;
  // The strip is part of the client height, so it is subtracted to get the old panel height.
  const int top = Bounds.Top - (panel.Height - (Client.Height - StripHeight)) / 2;
  const TVOK_Size client{panel.Width, panel.Height + StripHeight};
  const TVOK_Rect outer{left, top, client.Width + frame.Width, client.Height + frame.Height};
  return {KeepInsideWorkArea(outer, WorkArea), client};
}
