// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL loader's refusals on Win32: a library that is not there, and a missing
// device or rendering context.

#include <windows.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/VOK_GLLoader.h"
#include "platform/VOK_GLSurface.h"

namespace VOK_Tests {
namespace {

TEST(WindowsGLLoader, RefusesAMissingLibraryAndAMissingSurfaceOrContext) {
  EXPECT_FALSE(LoadGLLibraries("NoSuchOpenGL.dll", "GLU32.dll"));
  struct Case {
    bool DC, Context;
    const char* Text;
  };
  for (const Case& c : {Case{false, true, "Assertion failed: no device context to make current"},
                        Case{true, false, "Assertion failed: no rendering context to make current"}}) {
    // Stand-in handles: the loader refuses before it looks at them.
    const auto dc = c.DC ? reinterpret_cast<TVOK_HDC>(GetDC(nullptr)) : nullptr;
    const auto context = c.Context ? reinterpret_cast<TVOK_HGLRC>(std::intptr_t{1}) : nullptr;
    try {
      MakeGLContextCurrent(dc, context, true);
      ADD_FAILURE() << "no refusal for " << c.Text;
    } catch (const EGLLoaderAssertion& error) {
      EXPECT_STREQ(error.what(), c.Text);
    }
    if (dc != nullptr) {
      ReleaseDC(nullptr, reinterpret_cast<HDC>(dc));
    }
  }
}

}  // namespace
}  // namespace VOK_Tests
