// SPDX-License-Identifier: BSD-3-Clause
// The drawing surface on Windows: the panel's own device context (its class has
// CS_OWNDC, so the context is kept for the whole run), its pixel format, a WGL context
// and the buffer swap. The handles are the system's own, passed through as they are.
#include "platform/VOK_GLSurface.h"

#include <windows.h>

#include <bit>
#include <cstddef>

#include "platform/win32/VOK_GLLoader-win.h"
#include "platform/win32/VOK_Native-win.h"

// The descriptor is GDI's, field for field.
static_assert(sizeof(TVOK_PixelFormatDescriptor) == sizeof(PIXELFORMATDESCRIPTOR));
static_assert(offsetof(TVOK_PixelFormatDescriptor, nVersion) == offsetof(PIXELFORMATDESCRIPTOR, nVersion));
static_assert(offsetof(TVOK_PixelFormatDescriptor, dwFlags) == offsetof(PIXELFORMATDESCRIPTOR, dwFlags));
static_assert(offsetof(TVOK_PixelFormatDescriptor, cColorBits) == offsetof(PIXELFORMATDESCRIPTOR, cColorBits));
static_assert(offsetof(TVOK_PixelFormatDescriptor, cStencilBits) == offsetof(PIXELFORMATDESCRIPTOR, cStencilBits));
static_assert(offsetof(TVOK_PixelFormatDescriptor, iLayerType) == offsetof(PIXELFORMATDESCRIPTOR, iLayerType));
static_assert(offsetof(TVOK_PixelFormatDescriptor, dwLayerMask) == offsetof(PIXELFORMATDESCRIPTOR, dwLayerMask));
static_assert(offsetof(TVOK_PixelFormatDescriptor, dwVisibleMask) ==
              offsetof(PIXELFORMATDESCRIPTOR, dwVisibleMask));
static_assert(offsetof(TVOK_PixelFormatDescriptor, dwDamageMask) == offsetof(PIXELFORMATDESCRIPTOR, dwDamageMask));

namespace {

HDC ToHDC(TVOK_HDC DC) { return reinterpret_cast<HDC>(DC); }

PIXELFORMATDESCRIPTOR ToGdi(const TVOK_PixelFormatDescriptor& Descriptor) {
  return std::bit_cast<PIXELFORMATDESCRIPTOR>(Descriptor);
}

}  // namespace

TVOK_HDC GetPanelDC(TVOK_OpenGLPanel& Panel) { return reinterpret_cast<TVOK_HDC>(GetDC(VOK_WindowHandle(Panel))); }

int ChooseSurfacePixelFormat(TVOK_HDC DC, const TVOK_PixelFormatDescriptor& Descriptor) {
  const PIXELFORMATDESCRIPTOR gdi = ToGdi(Descriptor);
  return DC != nullptr ? ChoosePixelFormat(ToHDC(DC), &gdi) : 0;
}

bool SetSurfacePixelFormat(TVOK_HDC DC, int Format, const TVOK_PixelFormatDescriptor& Descriptor) {
  const PIXELFORMATDESCRIPTOR gdi = ToGdi(Descriptor);
  return DC != nullptr && SetPixelFormat(ToHDC(DC), Format, &gdi) != FALSE;
}

TVOK_HGLRC CreateSurfaceContext(TVOK_HDC DC) {
  if (DC == nullptr || VOK_WGL().CreateContext == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<TVOK_HGLRC>(VOK_WGL().CreateContext(ToHDC(DC)));
}

bool SwapSurfaceBuffers(TVOK_HDC DC) { return DC != nullptr && SwapBuffers(ToHDC(DC)) != FALSE; }

void KeepSurfaceContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context) {
  const TVOK_WGLFunctions& wgl = VOK_WGL();
  if (DC == nullptr || Context == nullptr || wgl.GetCurrentContext == nullptr || wgl.MakeCurrent == nullptr) {
    return;
  }
  if (wgl.GetCurrentContext() != reinterpret_cast<HGLRC>(Context)) {
    wgl.MakeCurrent(ToHDC(DC), reinterpret_cast<HGLRC>(Context));
  }
}
