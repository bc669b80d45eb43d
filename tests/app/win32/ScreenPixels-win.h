// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Pixels as the Windows tests read them back: from the screen through GDI, what the user
// sees, and from the current OpenGL context, what it last drew.

#include <windows.h>

#include <string>

#include "tests/app/ScreenPicture.h"

namespace VOK_Tests {

// The screen's pixels in Area (screen coordinates), through the desktop's device
// context; an empty picture when GDI cannot copy them.
Picture GrabScreen(const RECT& Area);
// The client area of Window as it is on the screen.
Picture GrabClientArea(HWND Window);
// The given buffer (GL_FRONT or GL_BACK) of the current OpenGL context, Width x Height
// from the lower left corner, turned top row first.
Picture ReadGLBuffer(unsigned Buffer, int Width, int Height);

// Why a child window's OpenGL frame cannot be read from the screen where the tests run, or
// nothing where it can. The Windows stage names the reason in VISTREL_GL_CHILD_OFF_SCREEN
// when it runs the GUI tests on the installed Wine, whose X11 driver may never show such a
// frame; the tests that read it from the screen are then skipped.
std::string GLChildScreenUnreadable();

}  // namespace VOK_Tests
