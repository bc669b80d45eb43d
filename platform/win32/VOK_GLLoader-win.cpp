// SPDX-License-Identifier: BSD-3-Clause
// The loader on Windows: the OpenGL and GLU libraries loaded by name, their WGL and GLU
// entry points, and the OpenGL ones resolved once a context is current.
#include "platform/VOK_GLLoader.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/VOK_GLLoaderCommon.h"
#include "platform/win32/VOK_GLLoader-win.h"

namespace {

HMODULE OpenGLModule = nullptr;
TVOK_WGLFunctions WGL;

HMODULE LoadSystemLibrary(const std::string& Name) {
  return LoadLibraryExA(Name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename TEntry>
TEntry Bind(HMODULE Module, const char* Name) {
  return reinterpret_cast<TEntry>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

// OpenGL 1.1 comes from the library's exports (wglGetProcAddress gives only what lies
// beyond); anything else from the context.
void* ResolveEntryPoint(const char* Name) {
  void* entry = OpenGLModule != nullptr ? reinterpret_cast<void*>(GetProcAddress(OpenGLModule, Name)) : nullptr;
  if (entry == nullptr && WGL.GetProcAddress != nullptr) {
    entry = reinterpret_cast<void*>(WGL.GetProcAddress(Name));
    // Some drivers answer with small numbers or -1 for what they do not have.
    const auto value = reinterpret_cast<std::intptr_t>(entry);
    if (value >= -1 && value <= 3) {
      entry = nullptr;
    }
  }
  return entry;
}

}  // namespace

const TVOK_WGLFunctions& VOK_WGL() { return WGL; }

bool LoadGLLibraries(const std::string& GLLibraryName, const std::string& GLULibraryName) {
  // A library loaded again only counts up its references; a name that does not load
  // leaves what an earlier call loaded in place. Both are the system's, so they are taken
  // from its folder alone, never from the program's.
  const HMODULE openGL = LoadSystemLibrary(GLLibraryName);
  const HMODULE glu = LoadSystemLibrary(GLULibraryName);
  if (openGL != nullptr) {
    OpenGLModule = openGL;
    WGL.CreateContext = Bind<decltype(WGL.CreateContext)>(OpenGLModule, "wglCreateContext");
    WGL.MakeCurrent = Bind<decltype(WGL.MakeCurrent)>(OpenGLModule, "wglMakeCurrent");
    WGL.GetCurrentContext = Bind<decltype(WGL.GetCurrentContext)>(OpenGLModule, "wglGetCurrentContext");
    WGL.GetProcAddress = Bind<decltype(WGL.GetProcAddress)>(OpenGLModule, "wglGetProcAddress");
  }
  if (glu != nullptr) {
    SetGLUPerspective(Bind<decltype(&::gluPerspective)>(glu, "gluPerspective"));
  }
  return openGL != nullptr && glu != nullptr;
}

void MakeGLContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context, bool LoadAllEntryPoints) {
  if (DC == nullptr) {
    throw EGLLoaderAssertion("Assertion failed: no device context to make current");
  }
  if (Context == nullptr) {
    throw EGLLoaderAssertion("Assertion failed: no rendering context to make current");
  }
  if (WGL.MakeCurrent == nullptr ||
      !WGL.MakeCurrent(reinterpret_cast<HDC>(DC), reinterpret_cast<HGLRC>(Context))) {
    throw EGLLoaderAssertion("Assertion failed: the rendering context cannot be made current");
  }
  ReadGLContextTexts(ResolveEntryPoint);
  if (LoadAllEntryPoints) {
    ResolveGLEntryPoints(ResolveEntryPoint);
  }
}
