// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL panel's surface on Qt: the pixel format a descriptor asks for as the window's
// surface format, the refusals, the window's size and the contexts' life.

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QSize>
#include <QSurfaceFormat>

#include <cstdint>

#include "platform/VOK_Forms.h"
#include "platform/VOK_GLSurface.h"
#include "platform/qt/VOK_Forms-qt.h"

namespace VOK_Tests {
namespace {

// Drives an OpenGL panel through its surface calls and reads the outcome from the QWindow and
// QOpenGLContext behind the handles. The order matters: a panel's device context comes first, a
// pixel format is chosen and set on it, which makes the native window, and only then can a context
// be created and made current. The tests follow that path for the format, the refusals, the
// window's size and the contexts' end, with forms that are never shown. This helper fills in the
// fields they share; a test adds stencil, depth or alpha bits itself.
TVOK_PixelFormatDescriptor Descriptor(std::uint32_t Flags, std::uint8_t ColorBits) {
  TVOK_PixelFormatDescriptor descriptor;
  descriptor.nSize = sizeof(TVOK_PixelFormatDescriptor);
  descriptor.nVersion = 1;
  descriptor.dwFlags = Flags;
  descriptor.iPixelType = kPFD_TYPE_RGBA;
  descriptor.cColorBits = ColorBits;
  return descriptor;
}

// Both flags are required: the refusal test drops each in turn and gets format 0.
constexpr std::uint32_t kWindowGL = kPFD_DRAW_TO_WINDOW | kPFD_SUPPORT_OPENGL;

// Colour bits are split over the channels: 32 gives 8, 8, 8 and 16 gives 5, 6, 5. Alpha comes from
// cAlphaBits alone, so the 32-bit case expects 0 rather than the 8 bits left over.
TEST(QtGLSurface, TheDescriptorBecomesTheWindowsSurfaceFormat) {
  const struct {
    const char* Name;
    TVOK_PixelFormatDescriptor Descriptor;
    QSurfaceFormat::SwapBehavior Swap;
    int Red, Green, Blue, Alpha, Depth, Stencil;
  } cases[] = {
      {"32-bit double-buffered with stencil",
       [] {
         TVOK_PixelFormatDescriptor d = Descriptor(kWindowGL | kPFD_DOUBLEBUFFER, 32);
         d.cStencilBits = 8;
         return d;
       }(),
       QSurfaceFormat::DoubleBuffer, 8, 8, 8, 0, 0, 8},
      {"16-bit single-buffered with depth and alpha",
       [] {
         TVOK_PixelFormatDescriptor d = Descriptor(kWindowGL, 16);
         d.cDepthBits = 16;
         d.cAlphaBits = 1;
         return d;
       }(),
       QSurfaceFormat::SingleBuffer, 5, 6, 5, 1, 16, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVOK_Form form(TVOK_BorderStyle::Sizeable);
    TVOK_OpenGLPanel panel(form);
    const TVOK_HDC dc = GetPanelDC(panel);
    ASSERT_EQ(dc, GetPanelDC(panel)) << "one device context for the panel's life";
    // Format 0 means refusal, so it must be ruled out before the number is passed on.
    const int format = ChooseSurfacePixelFormat(dc, c.Descriptor);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(SetSurfacePixelFormat(dc, format, c.Descriptor));
    // The requested format is compared, not the one the context ends up with, since a driver may
    // grant more bits than were asked for.
    const QSurfaceFormat surface = QtWindow(dc)->requestedFormat();
    EXPECT_EQ(surface.swapBehavior(), c.Swap);
    EXPECT_EQ(surface.redBufferSize(), c.Red);
    EXPECT_EQ(surface.greenBufferSize(), c.Green);
    EXPECT_EQ(surface.blueBufferSize(), c.Blue);
    EXPECT_EQ(surface.alphaBufferSize(), c.Alpha);
    EXPECT_EQ(surface.depthBufferSize(), c.Depth);
    EXPECT_EQ(surface.stencilBufferSize(), c.Stencil);
    EXPECT_EQ(surface.profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_EQ(surface.version(), qMakePair(1, 1));
    EXPECT_NE(QtWindow(dc)->handle(), nullptr) << "the window is made with its format";
  }
}

// The device context is a real one here, so each refusal comes from the flags, the zero format or
// the null handle. Setting format 0 must leave the panel without a format, which is why
// CreateSurfaceContext still returns null for it afterwards.
TEST(QtGLSurface, RefusesWhatIsNotAnOpenGLWindowFormat) {
  TVOK_Form form(TVOK_BorderStyle::Sizeable);
  TVOK_OpenGLPanel panel(form);
  const TVOK_HDC dc = GetPanelDC(panel);
  EXPECT_EQ(ChooseSurfacePixelFormat(nullptr, Descriptor(kWindowGL, 32)), 0);
  EXPECT_EQ(ChooseSurfacePixelFormat(dc, Descriptor(kPFD_DRAW_TO_WINDOW, 32)), 0);
  EXPECT_EQ(ChooseSurfacePixelFormat(dc, Descriptor(kPFD_SUPPORT_OPENGL, 32)), 0);
  EXPECT_FALSE(SetSurfacePixelFormat(dc, 0, Descriptor(kWindowGL, 32)));
  EXPECT_EQ(CreateSurfaceContext(dc), nullptr);
  EXPECT_EQ(CreateSurfaceContext(nullptr), nullptr);
  EXPECT_FALSE(SwapSurfaceBuffers(nullptr));
}

// The panel's window takes the panel's size while the form is still hidden, whether it
// was made before or after the size was set: the frames drawn right after the showing
// are drawn at the size the renderer found there, not at a native window's first size.
TEST(QtGLSurface, ThePanelsWindowHasThePanelsSizeBeforeTheFormIsShown) {
  const TVOK_PixelFormatDescriptor descriptor = Descriptor(kWindowGL | kPFD_DOUBLEBUFFER, 32);
  // The size has to arrive by two routes: a window made first must be resized by SetBounds, and
  // one made later must pick up the bounds already set.
  for (const bool madeFirst : {false, true}) {
    SCOPED_TRACE(madeFirst ? "window made before the size was set" : "window made after the size was set");
    TVOK_Form form(TVOK_BorderStyle::Sizeable);
    TVOK_OpenGLPanel panel(form);
    const TVOK_HDC dc = GetPanelDC(panel);
    if (madeFirst) {
      ASSERT_TRUE(SetSurfacePixelFormat(dc, ChooseSurfacePixelFormat(dc, descriptor), descriptor));
    }
    panel.SetBounds(0, 0, 1280, 720);
    if (!madeFirst) {
      ASSERT_TRUE(SetSurfacePixelFormat(dc, ChooseSurfacePixelFormat(dc, descriptor), descriptor));
    }
    ASSERT_NE(QtWindow(dc)->handle(), nullptr);
    EXPECT_EQ(QtWindow(dc)->size(), QSize(1280, 720));
    panel.SetBounds(0, 0, 640, 360);
    EXPECT_EQ(QtWindow(dc)->size(), QSize(640, 360)) << "and follows it";
  }
}

// The contexts belong to the panel: one made current is let go with it.
TEST(QtGLSurface, ContextsLiveAsLongAsTheirPanel) {
  {
    TVOK_Form form(TVOK_BorderStyle::Sizeable);
    TVOK_OpenGLPanel panel(form);
    const TVOK_HDC dc = GetPanelDC(panel);
    const TVOK_PixelFormatDescriptor descriptor = Descriptor(kWindowGL | kPFD_DOUBLEBUFFER, 32);
    ASSERT_TRUE(SetSurfacePixelFormat(dc, ChooseSurfacePixelFormat(dc, descriptor), descriptor));
    const TVOK_HGLRC context = CreateSurfaceContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(QtContext(context)->makeCurrent(QtWindow(dc)));
    EXPECT_TRUE(SwapSurfaceBuffers(dc));
    // Letting the context go first makes the next check meaningful: it can be current again only
    // because KeepSurfaceContextCurrent made it so.
    QtContext(context)->doneCurrent();
    KeepSurfaceContextCurrent(dc, context);
    EXPECT_EQ(QOpenGLContext::currentContext(), QtContext(context));
  }
  // The context was still current when the block ended, and nothing here released it. The panel,
  // declared after the form, is destroyed first and has to do so.
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

}  // namespace
}  // namespace VOK_Tests
