// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/windows/ScreenPixels.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

namespace wintest {

// Reads pixels off the desktop or out of an OpenGL buffer into one form, top row first with red in
// bits 16 to 23 and blue lowest, so that CountDifferences can compare either with an expected
// picture. The screen is copied through a memory bitmap; an empty or inverted area, or a failed
// bitmap or copy, gives back the default Picture.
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
      // GDI may batch the copy, so it is flushed before the bitmap's memory is read directly.
      GdiFlush();
      const auto* source = static_cast<const std::uint32_t*>(bits);
      picture.Width = width;
      picture.Height = height;
      // Rows of 32-bit pixels need no padding, so the bitmap is one unbroken run. It must be
      // copied out before DeleteObject frees it.
      picture.Pixels.assign(source, source + static_cast<std::size_t>(width) * height);
      for (std::uint32_t& pixel : picture.Pixels) {
        pixel &= 0xFFFFFFU;  // the DIB's BGRX words read as 0x00RRGGBB
      }
    }
    // A bitmap still selected into a device context cannot be deleted, so the former one goes back
    // first.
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
  // The client rectangle starts at (0, 0), so it is shifted by that corner's place on the screen.
  POINT origin{0, 0};
  ClientToScreen(Window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  return GrabScreen(client);
}

// Needs a current OpenGL context, and leaves its pack alignment and read buffer changed.
Picture ReadGLBuffer(unsigned Buffer, int Width, int Height) {
  Picture picture;
  if (Width <= 0 || Height <= 0) {
    return picture;
  }
  std::vector<unsigned char> rgba(static_cast<std::size_t>(Width) * Height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(Buffer);
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    return picture;
  }
  picture.Width = Width;
  picture.Height = Height;
  picture.Pixels.resize(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    // OpenGL returns the bottom row first: with Height 4, y = 0 takes row 3.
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
  if (reason == nullptr || *reason == '\0') {
    return {};
  }
  return std::string("A child window's OpenGL frame is not read from the screen here: ") + reason;
}

// FirstDifference is written only when something differs, scanning row by row from the top left.
int CountDifferences(const Picture& Actual, const Picture& Expected, std::string& FirstDifference) {
  if (Actual.Width != Expected.Width || Actual.Height != Expected.Height) {
    FirstDifference = "sizes differ: " + std::to_string(Actual.Width) + "x" + std::to_string(Actual.Height) +
                      " against " + std::to_string(Expected.Width) + "x" + std::to_string(Expected.Height);
    // With unequal sizes no pixels are compared; the whole expected area counts as different.
    return Expected.Width * Expected.Height;
  }
  int count = 0;
  for (int y = 0; y < Actual.Height; ++y) {
    for (int x = 0; x < Actual.Width; ++x) {
      if (Actual.At(x, y) != Expected.At(x, y)) {
        if (count == 0) {
          FirstDifference = "at (" + std::to_string(x) + ", " + std::to_string(y) +
                            "): " + ColourText(Actual.At(x, y)) + " instead of " + ColourText(Expected.At(x, y));
        }
        ++count;
      }
    }
  }
  return count;
}

std::string ColourText(std::uint32_t Colour) {
  // Exactly fits '#', six digits and the terminator; the mask below keeps it to six.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(Colour & 0xFFFFFFU));
  return text;
}

}  // namespace wintest
