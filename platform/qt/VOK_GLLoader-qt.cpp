// SPDX-License-Identifier: BSD-3-Clause
// The loader on Qt: the program is linked with the system's OpenGL and GLU, and the OpenGL
// entry points are resolved through the Qt context made current.
#include "platform/VOK_GLLoader.h"

#include <QOpenGLContext>
#include <QWindow>

#include "platform/VOK_GLLoaderCommon.h"
#include "platform/qt/VOK_GLSurface-qt.h"

bool LoadGLLibraries(const std::string& /*GLLibraryName*/, const std::string& /*GLULibraryName*/) {
  SetGLUPerspective(&::gluPerspective);
  return true;
}

// The device context is the panel's native window, the rendering context a Qt context.
void MakeGLContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context, bool LoadAllEntryPoints) {
  QWindow* surface = QtWindow(DC);
  QOpenGLContext* context = QtContext(Context);
  if (surface == nullptr) {
    throw EGLLoaderAssertion("Assertion failed: no device context to make current");
  }
  if (context == nullptr) {
    throw EGLLoaderAssertion("Assertion failed: no rendering context to make current");
  }
  if (!context->makeCurrent(surface)) {
    throw EGLLoaderAssertion("Assertion failed: the rendering context cannot be made current");
  }
  const TVOK_GLResolver resolver = [context](const char* Name) {
    return reinterpret_cast<void*>(context->getProcAddress(Name));
  };
  ReadGLContextTexts(resolver);
  if (LoadAllEntryPoints) {
    ResolveGLEntryPoints(resolver);
  }
}
