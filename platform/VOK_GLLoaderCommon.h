// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the loader's platform siblings share: the table of entry points and the texts of
// the context it was resolved through (VOK_GLLoader.cpp). Each sibling brings the
// libraries and the way a name turns into an address.

#include <functional>
#include <string>

#include "platform/VOK_GLLoader.h"

// The address of an OpenGL entry point by name, or null.
using TVOK_GLResolver = std::function<void*(const char* Name)>;

// Resolves every OpenGL entry point of the table through Resolver and puts them in place
// together; GLU's stays. Throws EGLLoaderAssertion naming the first one that does not
// resolve, and the table is then left as it was.
void ResolveGLEntryPoints(const TVOK_GLResolver& Resolver);

// GLU's entry point, once its library is loaded.
void SetGLUPerspective(decltype(&::gluPerspective) Entry);

// Reads the version and extension texts of the context just made current, through
// Resolver's glGetString; throws EGLLoaderAssertion if it has none.
void ReadGLContextTexts(const TVOK_GLResolver& Resolver);
