// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/win32/ScreenPixels-win.h"

#include <GL/gl.h>

#include <cstdlib>

namespace VOK_Tests {

// Turns pixels into a Picture with the top row first and each pixel as 0x00RRGGBB, so that screen
// and OpenGL results compare directly. Screen areas are copied through GDI, a window's client area
// by way of its screen rectangle; OpenGL buffers are read from whichever context is current. A
// size of zero or less, or a failed read, leaves the Picture as constructed.
Picture GrabScreen(const RECT& Area) {
  Picture picture;
  const int width = Area.right - Area.left;
  const int height = Area.bottom - Area.top;
  if (width <= 0 || height <= 0) {
    return picture;
  }
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, Area.left, Area.top, SRCCOPY) != FALSE) {
      // GDI may batch the copy, so it must be finished before the bitmap's memory is read
      // directly.
      GdiFlush();
      const auto* source = static_cast<const std::uint32_t*>(bits);
      picture.Width = width;
      picture.Height = height;
      picture.Pixels.assign(source, source + static_cast<std::size_t>(width) * height);
      for (std::uint32_t& pixel : picture.Pixels) {
        pixel &= 0xFFFFFFU;  // the DIB's BGRX words read as 0x00RRGGBB
      }
    }
    // A bitmap still selected into a device context cannot be deleted, so the earlier one goes
    // back first.
    SelectObject(memory, before);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

Picture GrabClientArea(HWND Window) {
  RECT client{};
  GetClientRect(Window, &client);
  POINT origin{0, 0};
  ClientToScreen(Window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  return GrabScreen(client);
}

Picture ReadGLBuffer(unsigned Buffer, int Width, int Height) {
  Picture picture;
  if (Width <= 0 || Height <= 0) {
    return picture;
  }
  std::vector<unsigned char> rgba(static_cast<std::size_t>(Width) * Height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(Buffer);
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The error flag may also stem from an earlier OpenGL call, which then empties this read too.
  if (glGetError() != GL_NO_ERROR) {
    return picture;
  }
  picture.Width = Width;
  picture.Height = Height;
  picture.Pixels.resize(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    // OpenGL's first row is the bottom one: with Height 4, y 0 takes row 3 and y 3 takes row 0.
    const unsigned char* row = &rgba[static_cast<std::size_t>(Height - 1 - y) * Width * 4];
    for (int x = 0; x < Width; ++x) {
      const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
      picture.Pixels[static_cast<std::size_t>(y) * Width + x] =
          (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
    }
  }
  return picture;
}

std::string GLChildScreenUnreadable() {
  const char* reason = std::getenv("VISTREL_GL_CHILD_OFF_SCREEN");
  // Set but empty counts as unset: the screen is taken as readable.
  if (reason == nullptr || *reason == '\0') {
    return {};
  }
  return std::string("A child window's OpenGL frame is not read from the screen here: ") + reason;
}

}  // namespace VOK_Tests
