// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL loader's refusals and its start-up.

#include <gtest/gtest.h>

#include <QOpenGLContext>

#include <cfenv>
#include <cmath>

#include "app/FormMain.h"
#include "platform/VOK_GLLoader.h"
#include "platform/VOK_GLSurface.h"
#include "platform/qt/VOK_Forms-qt.h"

namespace VOK_Tests {
namespace {

// The player's own pixel format.
TVOK_PixelFormatDescriptor WindowFormat() { return TFrmMain::PanelPixelFormat(); }

TEST(GLLoader, RefusesAMissingSurfaceOrContext) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_OpenGLPanel panel(form);
  const TVOK_HDC dc = GetPanelDC(panel);
  ASSERT_TRUE(SetSurfacePixelFormat(dc, ChooseSurfacePixelFormat(dc, WindowFormat()), WindowFormat()));
  const TVOK_HGLRC context = CreateSurfaceContext(dc);
  ASSERT_NE(context, nullptr);
  const TVOK_GLEntryPoints before = GL();

  EXPECT_THROW(MakeGLContextCurrent(nullptr, context, true), EGLLoaderAssertion);
  EXPECT_THROW(MakeGLContextCurrent(dc, nullptr, true), EGLLoaderAssertion);
  try {
    MakeGLContextCurrent(nullptr, context, true);
  } catch (const EGLLoaderAssertion& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("Assertion failed")) << error.what();
  }
  // A refusal resolves nothing.
  EXPECT_EQ(GL().glClear, before.glClear);

  LoadGLLibraries("libGL.so.1", "libGLU.so.1");
  MakeGLContextCurrent(dc, context, true);
  EXPECT_EQ(QOpenGLContext::currentContext(), QtContext(context));
  EXPECT_TRUE(GLEntryPointsResolved());
  EXPECT_FALSE(GLVersionText().empty());
  QtContext(context)->doneCurrent();
}

// A panel whose window was never given a pixel format has no surface a context can be
// current on.
TEST(GLLoader, RefusesAPanelWithoutAPixelFormat) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_OpenGLPanel panel(form);
  const TVOK_HDC dc = GetPanelDC(panel);
  EXPECT_EQ(CreateSurfaceContext(dc), nullptr);
  EXPECT_THROW(MakeGLContextCurrent(dc, nullptr, false), EGLLoaderAssertion);
}

TEST(GLLoader, StartUpLeavesFloatingPointExceptionsMasked) {
  VOK_GLLoader_Initialization();
  EXPECT_EQ(fegetexcept(), 0);
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
}

}  // namespace
}  // namespace VOK_Tests
