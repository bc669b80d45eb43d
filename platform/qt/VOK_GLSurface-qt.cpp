// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL surface on Qt: the device context is the panel's native window, its pixel
// format a QSurfaceFormat, a rendering context a QOpenGLContext.

#include "platform/qt/VOK_GLSurface-qt.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>

#include "platform/qt/VOK_OpenGLPanel-qt.h"

namespace {

// The one format a window offers: the one it is given.
constexpr int kWindowPixelFormat = 1;

bool Describable(const TVOK_PixelFormatDescriptor& Descriptor) {
  constexpr std::uint32_t kNeeded = kPFD_DRAW_TO_WINDOW | kPFD_SUPPORT_OPENGL;
  return (Descriptor.dwFlags & kNeeded) == kNeeded && Descriptor.iPixelType == kPFD_TYPE_RGBA;
}

// The colour bits per channel: those given, else what the total colour depth holds
// (24 and 32 bits: 8 for each of red, green and blue; 16 bits: 5, 6 and 5).
void ChannelBits(const TVOK_PixelFormatDescriptor& Descriptor, int& Red, int& Green, int& Blue) {
  if (Descriptor.cRedBits != 0 || Descriptor.cGreenBits != 0 || Descriptor.cBlueBits != 0) {
    Red = Descriptor.cRedBits;
    Green = Descriptor.cGreenBits;
    Blue = Descriptor.cBlueBits;
  } else if (Descriptor.cColorBits >= 24) {
    Red = Green = Blue = 8;
  } else if (Descriptor.cColorBits >= 15) {
    Red = Blue = 5;
    Green = Descriptor.cColorBits >= 16 ? 6 : 5;
  } else {
    Red = Green = Blue = -1;
  }
}

// OpenGL 1.1 on a compatibility profile, so that the fixed-function calls work.
QSurfaceFormat SurfaceFormat(const TVOK_PixelFormatDescriptor& Descriptor) {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(1, 1);
  format.setSwapBehavior((Descriptor.dwFlags & kPFD_DOUBLEBUFFER) != 0 ? QSurfaceFormat::DoubleBuffer
                                                                       : QSurfaceFormat::SingleBuffer);
  int red = 0;
  int green = 0;
  int blue = 0;
  ChannelBits(Descriptor, red, green, blue);
  format.setRedBufferSize(red);
  format.setGreenBufferSize(green);
  format.setBlueBufferSize(blue);
  format.setAlphaBufferSize(Descriptor.cAlphaBits);
  format.setDepthBufferSize(Descriptor.cDepthBits);
  format.setStencilBufferSize(Descriptor.cStencilBits);
  return format;
}

}  // namespace

TVOK_RenderingContext::~TVOK_RenderingContext() {
  if (Context && QOpenGLContext::currentContext() == Context.get()) {
    Context->doneCurrent();
  }
}

QWindow* QtWindow(TVOK_HDC DC) { return DC != nullptr ? DC->Window.data() : nullptr; }

QOpenGLContext* QtContext(TVOK_HGLRC Context) { return Context != nullptr ? Context->Context.get() : nullptr; }

TVOK_HDC GetPanelDC(TVOK_OpenGLPanel& Panel) { return QtPanelDC(Panel); }

int ChooseSurfacePixelFormat(TVOK_HDC DC, const TVOK_PixelFormatDescriptor& Descriptor) {
  if (DC == nullptr || !DC->Window || !Describable(Descriptor)) {
    return 0;
  }
  return kWindowPixelFormat;
}

// The window is made with the format, once: a window's format cannot change afterwards.
bool SetSurfacePixelFormat(TVOK_HDC DC, int Format, const TVOK_PixelFormatDescriptor& Descriptor) {
  if (DC == nullptr || !DC->Window || Format != kWindowPixelFormat || !Describable(Descriptor)) {
    return false;
  }
  if (DC->PixelFormat != 0) {
    return DC->PixelFormat == Format;
  }
  DC->Window->setFormat(SurfaceFormat(Descriptor));
  DC->Window->create();
  DC->PixelFormat = Format;
  return true;
}

// A context that cannot be created counts as none.
TVOK_HGLRC CreateSurfaceContext(TVOK_HDC DC) {
  if (DC == nullptr || !DC->Window || DC->PixelFormat == 0) {
    return nullptr;
  }
  auto context = std::make_unique<TVOK_RenderingContext>();
  context->Context = std::make_unique<QOpenGLContext>();
  context->Context->setFormat(DC->Window->requestedFormat());
  if (!context->Context->create()) {
    return nullptr;
  }
  DC->Contexts.push_back(std::move(context));
  return DC->Contexts.back().get();
}

// A window that is not on screen has nothing to show yet; the next frame draws again.
// Qt's Wayland platform sends a sub-surface its first expose only along with its
// top-level's configure, which may have come before the sub-surface existed: until the
// panel has been told anything of its exposure, it is on screen while it is shown in an
// exposed top-level, as the platform itself reckons a sub-surface's exposure. Its first
// buffer goes to the compositor only through a swap, so waiting for the expose would wait
// for ever.
bool SwapSurfaceBuffers(TVOK_HDC DC) {
  if (DC == nullptr || !DC->Window) {
    return false;
  }
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if ((context == nullptr || context->surface() != DC->Window.data()) && !DC->Contexts.empty()) {
    context = DC->Contexts.back()->Context.get();
  }
  if (context == nullptr) {
    return false;
  }
  if (DC->Window->OnScreen()) {
    context->swapBuffers(DC->Window);
  }
  return true;
}

// Made current before every frame, as Qt asks, even when it is current already: on Wayland
// the window's EGL surface is made only by a making current on a window of some size, and
// made again after the window was hidden; the first making current, while the panel was
// still 0 x 0, left the context current with no surface at all. Where nothing has changed
// the call costs nothing.
void KeepSurfaceContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context) {
  if (DC == nullptr || !DC->Window || Context == nullptr || !Context->Context) {
    return;
  }
  Context->Context->makeCurrent(DC->Window);
}
