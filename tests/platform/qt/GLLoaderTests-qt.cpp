// SPDX-License-Identifier: BSD-3-Clause
// The application object's error report and the OpenGL loader's refusals.

#include <gtest/gtest.h>

#include <QOpenGLContext>

#include <cfenv>
#include <cmath>
#include <stdexcept>

#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "platform/VOK_GLSurface.h"
#include "platform/qt/VOK_Forms-qt.h"

namespace VOK_Tests {
namespace {

TEST(ErrorReport, AppendsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  const struct {
    const char* Message;
    const char* Text;
  } cases[] = {
      {"Cannot open file /a/b.ogv", "Cannot open file /a/b.ogv."},
      {"Already ends.", "Already ends."},
      {"Ends with a comma,", "Ends with a comma,"},
      {"Ends with a dash -", "Ends with a dash -"},
      {"Ends with a slash /", "Ends with a slash /."},
      {"Ends with a digit 0", "Ends with a digit 0."},
      {"Ends with a bang!", "Ends with a bang!"},
      {"Ends with a letter \xC3\xA9", "Ends with a letter \xC3\xA9."},
      {"", ""},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ErrorReportText(test.Message), test.Text) << test.Message;
  }
}

TEST(ErrorReport, IsCaptionedWithTheApplicationTitle) {
  std::string caption;
  std::string text;
  const auto before = Application->SetErrorReporter([&](const std::string& c, const std::string& t) {
    caption = c;
    text = t;
  });
  const std::string title = Application->Title();
  Application->SetTitle("Vistrel");
  Application->ShowException(std::runtime_error("Cannot open file /x.ogv"));
  Application->SetTitle(title);
  Application->SetErrorReporter(before);
  EXPECT_EQ(caption, "Vistrel");
  EXPECT_EQ(text, "Cannot open file /x.ogv.");
}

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
