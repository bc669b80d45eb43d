// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The OpenGL drawing surface of a panel: its device context, pixel format, rendering
// context and buffer swap, as GDI and WGL give them. On Windows these are the calls of the
// same names; the Qt sibling maps them onto a native window and an OpenGL context.

#include <cstdint>

class TVOK_OpenGLPanel;

// Handles, defined by each platform's sibling; null stands for none.
struct TVOK_DeviceContext;
struct TVOK_RenderingContext;
using TVOK_HDC = TVOK_DeviceContext*;
using TVOK_HGLRC = TVOK_RenderingContext*;

// The pixel format descriptor, field for field as GDI lays it out (40 bytes).
struct TVOK_PixelFormatDescriptor {
  std::uint16_t nSize = 0;
  std::uint16_t nVersion = 0;
  std::uint32_t dwFlags = 0;
  std::uint8_t iPixelType = 0;
  std::uint8_t cColorBits = 0;
  std::uint8_t cRedBits = 0;
  std::uint8_t cRedShift = 0;
  std::uint8_t cGreenBits = 0;
  std::uint8_t cGreenShift = 0;
  std::uint8_t cBlueBits = 0;
  std::uint8_t cBlueShift = 0;
  std::uint8_t cAlphaBits = 0;
  std::uint8_t cAlphaShift = 0;
  std::uint8_t cAccumBits = 0;
  std::uint8_t cAccumRedBits = 0;
  std::uint8_t cAccumGreenBits = 0;
  std::uint8_t cAccumBlueBits = 0;
  std::uint8_t cAccumAlphaBits = 0;
  std::uint8_t cDepthBits = 0;
  std::uint8_t cStencilBits = 0;
  std::uint8_t cAuxBuffers = 0;
  std::uint8_t iLayerType = 0;
  std::uint8_t bReserved = 0;
  std::uint32_t dwLayerMask = 0;
  std::uint32_t dwVisibleMask = 0;
  std::uint32_t dwDamageMask = 0;
};
static_assert(sizeof(TVOK_PixelFormatDescriptor) == 40);

constexpr std::uint32_t kPFD_DOUBLEBUFFER = 0x01;
constexpr std::uint32_t kPFD_DRAW_TO_WINDOW = 0x04;
constexpr std::uint32_t kPFD_SUPPORT_OPENGL = 0x20;
constexpr std::uint8_t kPFD_TYPE_RGBA = 0;
constexpr std::uint8_t kPFD_MAIN_PLANE = 0;

// GetDC on the panel's window: the device context, kept for the whole run.
TVOK_HDC GetPanelDC(TVOK_OpenGLPanel& Panel);
// ChoosePixelFormat and SetPixelFormat: a format index (0 for none) and whether it was set.
int ChooseSurfacePixelFormat(TVOK_HDC DC, const TVOK_PixelFormatDescriptor& Descriptor);
bool SetSurfacePixelFormat(TVOK_HDC DC, int Format, const TVOK_PixelFormatDescriptor& Descriptor);
// wglCreateContext: a rendering context for the device context, or null.
TVOK_HGLRC CreateSurfaceContext(TVOK_HDC DC);
// SwapBuffers: shows the back buffer. A window not on screen yet shows nothing.
bool SwapSurfaceBuffers(TVOK_HDC DC);
// Makes the context current again if something else (the platform's own drawing) has
// made another one current since.
void KeepSurfaceContextCurrent(TVOK_HDC DC, TVOK_HGLRC Context);
