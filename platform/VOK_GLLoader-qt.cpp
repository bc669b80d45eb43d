// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_GLLoader.h"

#include <QOpenGLContext>
#include <QWindow>

#include "platform/VOK_FloatingPoint.h"
#include "platform/VOK_Forms-qt.h"

namespace {

// Makes a Qt context current on a window and looks up OpenGL functions through it. LoadGLLibraries
// supplies the GLU address, while MakeGLContextCurrent activates the context, reads its texts and,
// on request, fills the rest of the table. Both write the state below, which GL() and
// GLVersionText() hand out by reference, so callers see later updates through a reference they
// already hold.
TVOK_GLEntryPoints Entries;
std::string VersionText;
std::string ExtensionsText;

template <typename TEntry>
void Resolve(QOpenGLContext& context, TEntry& entry, const char* name) {
  entry = reinterpret_cast<TEntry>(context.getProcAddress(name));
  if (entry == nullptr) {
    throw EGLLoaderAssertion(std::string("Assertion failed: the OpenGL entry point ") + name +
                             " is not available");
  }
}

void ResolveAll(QOpenGLContext& context) {
  // Filled apart from the live table: if glOrtho fails to resolve, the exception leaves Entries
  // unchanged, although glEnable to glViewport were already found.
  TVOK_GLEntryPoints resolved;
  // GLU's address does not come from the context, so it is carried over; otherwise the final
  // assignment would reset it to null.
  resolved.gluPerspective = Entries.gluPerspective;
#define VOK_RESOLVE(name) Resolve(context, resolved.name, #name)
  VOK_RESOLVE(glEnable);
  VOK_RESOLVE(glDisable);
  VOK_RESOLVE(glShadeModel);
  VOK_RESOLVE(glClearDepth);
  VOK_RESOLVE(glDepthFunc);
  VOK_RESOLVE(glBlendFunc);
  VOK_RESOLVE(glColor4f);
  VOK_RESOLVE(glClearColor);
  VOK_RESOLVE(glClear);
  VOK_RESOLVE(glLoadIdentity);
  VOK_RESOLVE(glMatrixMode);
  VOK_RESOLVE(glViewport);
  VOK_RESOLVE(glOrtho);
  VOK_RESOLVE(glPushAttrib);
  VOK_RESOLVE(glPopAttrib);
  VOK_RESOLVE(glPushMatrix);
  VOK_RESOLVE(glPopMatrix);
  VOK_RESOLVE(glPixelStorei);
  VOK_RESOLVE(glGenTextures);
  VOK_RESOLVE(glBindTexture);
  VOK_RESOLVE(glTexParameteri);
  VOK_RESOLVE(glTexImage2D);
  VOK_RESOLVE(glTexSubImage2D);
  VOK_RESOLVE(glEnableClientState);
  VOK_RESOLVE(glDisableClientState);
  VOK_RESOLVE(glVertexPointer);
  VOK_RESOLVE(glTexCoordPointer);
  VOK_RESOLVE(glDrawArrays);
  VOK_RESOLVE(glGetIntegerv);
#undef VOK_RESOLVE
  Entries = resolved;
}

std::string ReadString(QOpenGLContext& context, GLenum name) {
  decltype(&::glGetString) getString = nullptr;
  Resolve(context, getString, "glGetString");
  const GLubyte* text = getString(name);
  // glGetString may return null, which would be undefined behaviour in a std::string constructor,
  // so it becomes an empty text.
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

void VOK_GLLoader_Initialization() { MaskFloatingPointExceptions(); }

bool LoadGLLibraries(const std::string& /*GLLibraryName*/, const std::string& /*GLULibraryName*/) {
  // The address comes from linking, so neither name is used and there is no failure to report.
  Entries.gluPerspective = &::gluPerspective;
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
  // The texts need the context to be current already. They are refreshed even when
  // LoadAllEntryPoints is false, and an exception from here on leaves the new context current.
  VersionText = ReadString(*context, GL_VERSION);
  ExtensionsText = ReadString(*context, GL_EXTENSIONS);
  if (LoadAllEntryPoints) {
    ResolveAll(*context);
  }
}

const TVOK_GLEntryPoints& GL() { return Entries; }

bool GLEntryPointsResolved() {
  // The set is resolved all at once, so these stand for the whole of it.
  return Entries.glDrawArrays != nullptr && Entries.glEnable != nullptr && Entries.gluPerspective != nullptr;
}

const std::string& GLVersionText() { return VersionText; }

// Passing the returned copy back in restores the earlier table; the version and extension texts
// are not touched.
TVOK_GLEntryPoints ReplaceGLEntryPoints(const TVOK_GLEntryPoints& Replacement) {
  const TVOK_GLEntryPoints before = Entries;
  Entries = Replacement;
  return before;
}
