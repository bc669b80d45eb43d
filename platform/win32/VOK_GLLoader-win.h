// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The WGL functions of the OpenGL library LoadGLLibraries loaded by name, for the drawing
// surface (VOK_GLSurface-win.cpp): the program does not link the library itself.

#include <windows.h>

struct TVOK_WGLFunctions {
  HGLRC(WINAPI* CreateContext)(HDC) = nullptr;
  BOOL(WINAPI* MakeCurrent)(HDC, HGLRC) = nullptr;
  HGLRC(WINAPI* GetCurrentContext)() = nullptr;
  PROC(WINAPI* GetProcAddress)(LPCSTR) = nullptr;
};

// All null until LoadGLLibraries has loaded the OpenGL library.
const TVOK_WGLFunctions& VOK_WGL();
