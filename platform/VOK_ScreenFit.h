// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Keeping a window on its screen: the main window's fit to a video, scaled down where the
// framed window would not fit the work area of its screen (the desktop less its panels and
// task bar), and the placement of a window inside that area. Pure arithmetic, written once
// for both platforms; each platform's class library supplies the work area. A work area
// with no width or no height is one that is not known, and limits nothing.

#include <vector>

#include "platform/VOK_Forms.h"

// The panel size that shows a Width x Height video: the video's own size where the framed
// window fits the work area; otherwise the largest size of the video's aspect ratio (each
// side rounded to the nearest pixel) with which it does, at least 1 x 1. Chrome is what
// the window adds around the panel: its frame, menu bar and the strip under the panel.
TVOK_Size FitPanelToWorkArea(TVOK_Size Video, TVOK_Size Chrome, TVOK_Size WorkArea);

// The outer top-left corner that puts Outer inside WorkArea, moved as little as it can
// be; a window larger than the area keeps its left or top edge on the area's, so that
// its caption and menu stay on the screen.
TVOK_Point KeepInsideWorkArea(const TVOK_Rect& Outer, const TVOK_Rect& WorkArea);

// A screen of the desktop as the window system lists it: its whole area and its work area.
struct TVOK_Screen {
  TVOK_Rect Bounds;
  TVOK_Rect WorkArea;
};

// The area a window whose outer frame is Outer is kept inside: the work area of the screen
// the frame's centre lies on, so that no window is moved onto another screen; where the
// centre lies on none of the screens listed (a list that does not cover the desktop), the
// desktop itself, or where that is not known (no size), the smallest rectangle around the
// screens. With no screen and no desktop, nothing is known.
TVOK_Rect WorkAreaAround(const TVOK_Rect& Outer, const std::vector<TVOK_Screen>& Screens,
                         const TVOK_Rect& Desktop);

// The main window's fit to a video: the outer top-left corner and the client size of the
// window's normal placement. The panel, which fills the client area above a strip of
// StripHeight, takes the fitted size (FitPanelToWorkArea); the left and top edges move by
// half the change of the client width and of the panel's height, truncated toward zero,
// so that the centre stays where it was; then the window is kept inside the work area.
// Bounds and Client are the window's normal outer frame and client size before the fit.
TVOK_Placement FitWindowToVideoFrame(TVOK_Size Video, int StripHeight, const TVOK_Rect& Bounds, TVOK_Size Client,
                                     const TVOK_Rect& WorkArea);
