// SPDX-License-Identifier: BSD-3-Clause
// A stand-alone probe of an OpenGL child panel: a frame window with WS_CLIPCHILDREN, a
// CS_OWNDC child panel with the player's pixel format, a frame cleared blue with a red
// block in the lower left corner, SwapBuffers, and the screen read back through the
// desktop's device context. Prints what the screen shows at a few points of the panel,
// and "SCREEN OK" or "SCREEN WRONG".
//
// Built on its own, outside the project's build:
//   x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -o glpanelprobe.exe GLPanelProbe.cpp \
//     -lopengl32 -lgdi32 -luser32
// and run under Wine with DISPLAY set to an X server.
//
// What it shows under Debian 12's Wine 8.0 (Xvfb, llvmpipe): the child panel's device
// context has no X drawable at all ("drawable 0"), so the X11 driver's copy of the GL
// frame onto the screen goes nowhere (its X errors are ones the driver ignores), and the
// panel stays black; "top", "frame" and "popup" put the GL surface on a top-level window,
// whose device context draws on that window's X window, and the screen shows the frame.
//
//   glpanelprobe.exe [options]
//     top        draw on a frame window that has no child (the panel is not made)
//     frame      draw on the frame window itself, which keeps a child control below the
//                picture; the picture is drawn into the panel's rectangle of the frame
//     popup      draw on a borderless pop-up window owned by the frame, placed over the
//                frame's client area where the panel would be
//     drawable   print the X drawable under the surface's device context (Wine only)
//     alpha      ask for 8 alpha bits too
//     depth24    ask for 24 depth bits too
//     color24    ask for 24 colour bits instead of 32
//     nostencil  ask for no stencil bits
//     format=N   use pixel format N instead of ChoosePixelFormat's choice
//     list       list the pixel formats the driver offers, then go on
//     hold=MS    keep the window up MS milliseconds after the check (for a screenshot)
//     frames=N   present N frames (default 5) before the check

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kFrameClass[] = "GLProbeFrame";
constexpr char kPanelClass[] = "GLProbePanel";
constexpr int kWidth = 200;
constexpr int kHeight = 150;

LRESULT CALLBACK FrameProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_DESTROY) {
    PostQuitMessage(0);
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

LRESULT CALLBACK PanelProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_ERASEBKGND) {
    return 1;
  }
  if (Message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(Window, &paint);
    EndPaint(Window, &paint);
    return 0;
  }
  return DefWindowProcA(Window, Message, WParam, LParam);
}

void Pump(int Milliseconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(Milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0) {
      return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

// The screen's pixel at a point, 0xRRGGBB, through the desktop's device context.
unsigned ScreenPixel(HDC Screen, HDC Memory, int X, int Y) {
  BitBlt(Memory, 0, 0, 1, 1, Screen, X, Y, SRCCOPY);
  const COLORREF colour = GetPixel(Memory, 0, 0);
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

void ListFormats(HDC DC) {
  PIXELFORMATDESCRIPTOR d{};
  const int count = DescribePixelFormat(DC, 1, sizeof(d), &d);
  for (int i = 1; i <= count; ++i) {
    DescribePixelFormat(DC, i, sizeof(d), &d);
    std::printf("format %3d flags %08lx type %d colour %2d (r%d g%d b%d a%d) depth %2d stencil %d\n", i,
                static_cast<unsigned long>(d.dwFlags), d.iPixelType, d.cColorBits, d.cRedBits, d.cGreenBits,
                d.cBlueBits, d.cAlphaBits, d.cDepthBits, d.cStencilBits);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool top = false;
  bool onFrame = false;
  bool popup = false;
  bool drawable = false;
  bool alpha = false;
  bool depth = false;
  bool colour24 = false;
  bool stencil = true;
  bool list = false;
  int forced = 0;
  int hold = 0;
  int frames = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "top") top = true;
    else if (arg == "frame") onFrame = true;
    else if (arg == "popup") popup = true;
    else if (arg == "drawable") drawable = true;
    else if (arg == "alpha") alpha = true;
    else if (arg == "depth24") depth = true;
    else if (arg == "color24") colour24 = true;
    else if (arg == "nostencil") stencil = false;
    else if (arg == "list") list = true;
    else if (arg.rfind("format=", 0) == 0) forced = std::atoi(arg.c_str() + 7);
    else if (arg.rfind("hold=", 0) == 0) hold = std::atoi(arg.c_str() + 5);
    else if (arg.rfind("frames=", 0) == 0) frames = std::atoi(arg.c_str() + 7);
    else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.lpszClassName = kFrameClass;
  WNDCLASSA panelClass{};
  panelClass.style = CS_OWNDC;
  panelClass.lpfnWndProc = PanelProc;
  panelClass.hInstance = instance;
  panelClass.hCursor = frameClass.hCursor;
  panelClass.lpszClassName = kPanelClass;
  if (RegisterClassA(&frameClass) == 0 || RegisterClassA(&panelClass) == 0) {
    std::printf("RegisterClass failed\n");
    return 1;
  }

  const DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT outer{0, 0, kWidth + 20, kHeight + 20};
  AdjustWindowRectEx(&outer, frameStyle, FALSE, 0);
  const HWND frame = CreateWindowExA(0, kFrameClass, "GL panel probe", frameStyle, 120, 120, outer.right - outer.left,
                                     outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  HWND surface = frame;
  // The picture's rectangle in the surface's client coordinates.
  RECT picture{0, 0, kWidth, kHeight};
  if (onFrame) {
    // A control under the picture, as the player has its information panel there.
    CreateWindowExA(0, "BUTTON", "control", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 10,
                    kHeight + 10, kWidth, 10, frame, nullptr, instance, nullptr);
    picture = RECT{10, 10, 10 + kWidth, 10 + kHeight};
  } else if (popup) {
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    POINT at{10, 10};
    ClientToScreen(frame, &at);
    surface = CreateWindowExA(WS_EX_NOACTIVATE, kPanelClass, "", WS_POPUP | WS_VISIBLE, at.x, at.y, kWidth, kHeight,
                              frame, nullptr, instance, nullptr);
  } else if (!top) {
    surface = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, kWidth, kHeight,
                              frame, nullptr, instance, nullptr);
  }
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);
  Pump(300);

  const HDC dc = GetDC(surface);
  if (list) {
    ListFormats(dc);
  }
  PIXELFORMATDESCRIPTOR wanted{};
  wanted.nSize = sizeof(wanted);
  wanted.nVersion = 1;
  wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  wanted.iPixelType = PFD_TYPE_RGBA;
  wanted.cColorBits = colour24 ? 24 : 32;
  wanted.cAlphaBits = alpha ? 8 : 0;
  wanted.cDepthBits = depth ? 24 : 0;
  wanted.cStencilBits = stencil ? 8 : 0;
  wanted.iLayerType = PFD_MAIN_PLANE;
  const int format = forced != 0 ? forced : ChoosePixelFormat(dc, &wanted);
  PIXELFORMATDESCRIPTOR chosen{};
  DescribePixelFormat(dc, format, sizeof(chosen), &chosen);
  std::printf("pixel format %d: flags %08lx colour %d (a%d) depth %d stencil %d\n", format,
              static_cast<unsigned long>(chosen.dwFlags), chosen.cColorBits, chosen.cAlphaBits, chosen.cDepthBits,
              chosen.cStencilBits);
  if (!SetPixelFormat(dc, format, &chosen)) {
    std::printf("SetPixelFormat failed: %lu\n", GetLastError());
    return 1;
  }
  const HGLRC context = wglCreateContext(dc);
  if (context == nullptr || !wglMakeCurrent(dc, context)) {
    std::printf("no context: %lu\n", GetLastError());
    return 1;
  }
  std::printf("GL %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  RECT surfaceClient{};
  GetClientRect(surface, &surfaceClient);
  if (!onFrame) {
    picture = surfaceClient;
  }
  const int pictureWidth = picture.right - picture.left;
  const int pictureHeight = picture.bottom - picture.top;
  // OpenGL counts rows from the bottom of the surface.
  const int glLeft = picture.left;
  const int glBottom = surfaceClient.bottom - picture.bottom;
  for (int i = 0; i < frames; ++i) {
    glViewport(glLeft, glBottom, pictureWidth, pictureHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(glLeft, glBottom, pictureWidth, pictureHeight);
    glClearColor(0x33 / 255.0F, 0x66 / 255.0F, 0xCC / 255.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(glLeft, glBottom, 20, 10);
    glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (!SwapBuffers(dc)) {
      std::printf("SwapBuffers failed\n");
    }
    glFinish();
    Pump(100);
  }
  Pump(300);

  if (drawable) {
    // The X11 driver's own escape: the drawable its device context draws on.
    struct {
      int Code;
      unsigned long long Drawable;
      unsigned long long GLDrawable;
      int PixelFormat;
    } query{1, 0, 0, 0}, answer{};
    const int got = ExtEscape(dc, 6789, sizeof(query), reinterpret_cast<LPCSTR>(&query), sizeof(answer),
                              reinterpret_cast<LPSTR>(&answer));
    std::printf("escape %d: drawable %llx gl drawable %llx\n", got, answer.Drawable, answer.GLDrawable);
  }

  POINT origin{picture.left, picture.top};
  ClientToScreen(surface, &origin);
  const RECT client{0, 0, pictureWidth, pictureHeight};
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
  SelectObject(memory, bitmap);
  const unsigned centre = ScreenPixel(screen, memory, origin.x + client.right / 2, origin.y + client.bottom / 2);
  const unsigned corner = ScreenPixel(screen, memory, origin.x + 5, origin.y + client.bottom - 5);
  const unsigned topLeft = ScreenPixel(screen, memory, origin.x + 1, origin.y + 1);
  std::printf("panel at screen %ld,%ld size %ldx%ld\n", origin.x, origin.y, client.right, client.bottom);
  std::printf("screen centre #%06X corner #%06X top-left #%06X\n", centre, corner, topLeft);
  const bool ok = centre == 0x3366CC && corner == 0xFF0000 && topLeft == 0x3366CC;
  std::printf("%s\n", ok ? "SCREEN OK" : "SCREEN WRONG");
  std::fflush(stdout);
  if (hold > 0) {
    Pump(hold);
  }

  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(surface, dc);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DestroyWindow(frame);
  return ok ? 0 : 1;
}
