// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// OpenGL 1.1 and GLU declarations for code that includes nothing of the window system.
// MinGW's headers pull in windows.h unless the calling convention macros are already
// there, so they are given for the two headers and taken back afterwards.

#if defined(_WIN32) && !defined(_WINDOWS_)
#define APIENTRY __stdcall
#define CALLBACK __stdcall
#define WINGDIAPI __declspec(dllimport)
#include <GL/gl.h>
#include <GL/glu.h>
#undef APIENTRY
#undef CALLBACK
#undef WINGDIAPI
#else
#include <GL/gl.h>
#include <GL/glu.h>
#endif
