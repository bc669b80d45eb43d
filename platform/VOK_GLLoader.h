// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The OpenGL function loader: the system's OpenGL and GLU libraries, and the entry points
// the presentation uses, resolved through the current context. Every OpenGL call of the
// presentation goes through GL().

#include <stdexcept>
#include <string>

#include "platform/VOK_GL.h"
#include "platform/VOK_GLSurface.h"

// The entry points, under their own names.
struct TVOK_GLEntryPoints {
#define VOK_GL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/VOK_GLFunctions.h"
#undef VOK_GL_FUNCTION
  // From GLU.
  decltype(&::gluPerspective) gluPerspective = nullptr;
};

// A refusal of the loader: a missing surface or context, or an entry point the current
// context does not provide.
class EGLLoaderAssertion : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Unit start-up: all floating-point exceptions masked, so that a division by zero gives an
// infinity and an invalid operation a NaN. Throws std::runtime_error if they cannot be.
void VOK_GLLoader_Initialization();

// Loads the OpenGL and GLU libraries ("OpenGL32.dll" and "GLU32.dll") and binds GLU's
// entry points; false if either is missing. Where the program is linked with the
// system's libraries (Linux), the names only say which libraries are meant.
bool LoadGLLibraries(const std::string& GLLibraryName, const std::string& GLULibraryName);

// Makes Context current on DC and, when LoadAllEntryPoints is true, resolves every OpenGL
// entry point through it. Throws EGLLoaderAssertion for a null device or rendering context,
// a context that cannot be made current, or an entry point that does not resolve.
void MakeGLContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context, bool LoadAllEntryPoints);

// The entry points resolved so far (null until resolved).
const TVOK_GLEntryPoints& GL();
// Whether every OpenGL and GLU entry point is resolved.
bool GLEntryPointsResolved();
// The version text of the context the entry points were last resolved through.
const std::string& GLVersionText();

// For tests: puts Replacement in place of the entry points and returns the ones before.
TVOK_GLEntryPoints ReplaceGLEntryPoints(const TVOK_GLEntryPoints& Replacement);
