// SPDX-License-Identifier: BSD-3-Clause
// The loader's table of entry points, the same on every platform; the siblings
// (VOK_GLLoader-qt.cpp, VOK_GLLoader-win.cpp) load the libraries and resolve names.
#include "platform/VOK_GLLoader.h"

#include <utility>

#include "platform/VOK_FloatingPoint.h"
#include "platform/VOK_GLLoaderCommon.h"

namespace {

TVOK_GLEntryPoints Entries;
std::string VersionText;

template <typename TEntry>
void Resolve(const TVOK_GLResolver& Resolver, TEntry& Entry, const char* Name) {
  Entry = reinterpret_cast<TEntry>(Resolver(Name));
  if (Entry == nullptr) {
    throw EGLLoaderAssertion(std::string("Assertion failed: the OpenGL entry point ") + Name +
                             " is not available");
  }
}

}  // namespace

void ResolveGLEntryPoints(const TVOK_GLResolver& Resolver) {
  TVOK_GLEntryPoints resolved;
  resolved.gluPerspective = Entries.gluPerspective;
#define VOK_GL_FUNCTION(name) Resolve(Resolver, resolved.name, #name);
#include "platform/VOK_GLFunctions.h"
#undef VOK_GL_FUNCTION
  Entries = resolved;
}

void SetGLUPerspective(decltype(&::gluPerspective) Entry) { Entries.gluPerspective = Entry; }

void ReadGLContextTexts(const TVOK_GLResolver& Resolver) {
  decltype(&::glGetString) getString = nullptr;
  Resolve(Resolver, getString, "glGetString");
  const auto text = [getString](GLenum Name) {
    const GLubyte* chars = getString(Name);
    return chars != nullptr ? std::string(reinterpret_cast<const char*>(chars)) : std::string();
  };
  VersionText = text(GL_VERSION);
}

void VOK_GLLoader_Initialization() { MaskFloatingPointExceptions(); }

const TVOK_GLEntryPoints& GL() { return Entries; }

// The GLU entry is tested separately because SetGLUPerspective sets it on its own; resolving the
// OpenGL set alone still gives false.
bool GLEntryPointsResolved() {
  // The set is resolved all at once, so these stand for the whole of it.
  return Entries.glDrawArrays != nullptr && Entries.glEnable != nullptr && Entries.gluPerspective != nullptr;
}

const std::string& GLVersionText() { return VersionText; }

TVOK_GLEntryPoints ReplaceGLEntryPoints(const TVOK_GLEntryPoints& Replacement) {
  // The old table must be copied before the assignment overwrites it. References obtained from
  // GL() stay valid and show the replacement.
  const TVOK_GLEntryPoints before = Entries;
  Entries = Replacement;
  return before;
}
