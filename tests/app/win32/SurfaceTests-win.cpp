// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL surface the player sets up, without the player: a window, the player's pixel
// format, a WGL context, a cleared frame, SwapBuffers, and the frame read back, both from
// the context and from the screen, on a top-level window and on a child panel as the
// player's. A child window's frame reaches the screen only through the X11 driver's copy
// onto its top-level's X window: Debian 12's Wine 8.0 lost the fallback that gives such a
// child's device context that X window, so the Windows stage runs these tests on a Wine
// whose X11 driver has it back (tools/windows/wine-x11-driver.sh).

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/app/win32/ScreenPixels-win.h"

namespace VOK_Tests {
namespace {

constexpr char kFrameClass[] = "VistrelSurfaceTestFrame";
constexpr char kPanelClass[] = "VistrelSurfaceTestPanel";

// One colour everywhere, with a red block in the lower left corner, so that a frame read
// upside down or from the wrong place is told apart from the right one; a second frame of
// another colour tells a screen that keeps showing the first.
constexpr std::uint32_t kClearColour = 0x3366CC;
constexpr std::uint32_t kSecondClearColour = 0x33CC66;
constexpr std::uint32_t kCornerColour = 0xFF0000;
constexpr int kCornerWidth = 20;
constexpr int kCornerHeight = 10;

// The expected frame, top row first.
Picture ExpectedFrame(int Width, int Height, std::uint32_t ClearColour = kClearColour) {
  Picture picture{Width, Height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(Width) * Height, ClearColour)};
  for (int y = Height - kCornerHeight; y < Height; ++y) {
    for (int x = 0; x < kCornerWidth; ++x) {
      picture.Pixels[static_cast<std::size_t>(y) * Width + x] = kCornerColour;
    }
  }
  return picture;
}

LRESULT CALLBACK FrameProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  return DefWindowProcA(Window, Message, WParam, LParam);
}

// OpenGL owns the panel's pixels: no background is erased under them.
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

void RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSA frame{};
    frame.lpfnWndProc = FrameProc;
    frame.hInstance = GetModuleHandleA(nullptr);
    frame.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = kFrameClass;
    WNDCLASSA panel{};
    panel.style = CS_OWNDC;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = frame.hInstance;
    panel.hCursor = frame.hCursor;
    panel.lpszClassName = kPanelClass;
    return RegisterClassA(&frame) != 0 && RegisterClassA(&panel) != 0;
  }();
  ASSERT_TRUE(registered);
}

// Handles the thread's messages until Condition holds, for at most ten seconds.
bool PumpUntil(const std::function<bool()>& Condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// The player's pixel format: a double-buffered RGBA window format with 32 colour bits
// and 8 stencil bits, nothing else asked for.
PIXELFORMATDESCRIPTOR PlayerPixelFormat() {
  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof(descriptor);
  descriptor.nVersion = 1;
  descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = 32;
  descriptor.cStencilBits = 8;
  descriptor.iLayerType = PFD_MAIN_PLANE;
  return descriptor;
}

// A shown frame window with an OpenGL surface on itself or on a child panel.
class SurfaceTest : public ::testing::TestWithParam<bool> {
protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    RegisterClasses();
    const bool onChild = GetParam();
    const DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT outer{0, 0, kWidth + 20, kHeight + 20};
    AdjustWindowRectEx(&outer, frameStyle, FALSE, 0);
    FFrame = CreateWindowExA(0, kFrameClass, "Surface test", frameStyle, 120, 120, outer.right - outer.left,
                             outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(FFrame, nullptr);
    FSurface = FFrame;
    if (onChild) {
      FSurface = CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, kWidth,
                                 kHeight, FFrame, nullptr, GetModuleHandleA(nullptr), nullptr);
      ASSERT_NE(FSurface, nullptr);
    }
    ShowWindow(FFrame, SW_SHOWNORMAL);
    UpdateWindow(FFrame);
    ASSERT_TRUE(PumpUntil([this] { return IsWindowVisible(FFrame) != FALSE; }));

    FDC = GetDC(FSurface);
    ASSERT_NE(FDC, nullptr);
    const PIXELFORMATDESCRIPTOR wanted = PlayerPixelFormat();
    FFormat = ChoosePixelFormat(FDC, &wanted);
    ASSERT_GT(FFormat, 0);
    ASSERT_TRUE(SetPixelFormat(FDC, FFormat, &wanted));
    FContext = wglCreateContext(FDC);
    ASSERT_NE(FContext, nullptr);
    ASSERT_TRUE(wglMakeCurrent(FDC, FContext));
  }

  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    if (FContext != nullptr) {
      wglDeleteContext(FContext);
    }
    if (FDC != nullptr) {
      ReleaseDC(FSurface, FDC);
    }
    if (FFrame != nullptr) {
      DestroyWindow(FFrame);
    }
  }

  // Draws the test frame over the whole surface and swaps it to the front.
  void PresentTestFrame(std::uint32_t ClearColour = kClearColour) {
    RECT client{};
    GetClientRect(FSurface, &client);
    glViewport(0, 0, client.right, client.bottom);
    glClearColor(static_cast<float>((ClearColour >> 16) & 0xFFU) / 255.0F,
                 static_cast<float>((ClearColour >> 8) & 0xFFU) / 255.0F,
                 static_cast<float>(ClearColour & 0xFFU) / 255.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kCornerWidth, kCornerHeight);
    glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(SwapBuffers(FDC));
    glFinish();
  }

  HWND FFrame = nullptr;
  HWND FSurface = nullptr;
  HDC FDC = nullptr;
  int FFormat = 0;
  HGLRC FContext = nullptr;
};

TEST_P(SurfaceTest, ThePlayersPixelFormatIsADoubleBufferedRGBAWindowFormatWithAStencil) {
  PIXELFORMATDESCRIPTOR chosen{};
  ASSERT_GT(DescribePixelFormat(FDC, FFormat, sizeof(chosen), &chosen), 0);
  const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  EXPECT_EQ(chosen.dwFlags & needed, needed);
  EXPECT_EQ(chosen.iPixelType, PFD_TYPE_RGBA);
  EXPECT_GE(chosen.cRedBits, 8);
  EXPECT_GE(chosen.cGreenBits, 8);
  EXPECT_GE(chosen.cBlueBits, 8);
  EXPECT_GE(chosen.cStencilBits, 8);
  EXPECT_EQ(GetPixelFormat(FDC), FFormat);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::string(version), "");
}

// The frame as the context drew it, whatever became of it on the screen: tells a fault of
// the drawing from one of its copy onto the screen.
TEST_P(SurfaceTest, TheSwappedFrameStaysInTheBackBuffer) {
  PresentTestFrame();
  const Picture back = ReadGLBuffer(GL_BACK, kWidth, kHeight);
  std::string difference;
  EXPECT_EQ(CountDifferences(back, ExpectedFrame(kWidth, kHeight), difference), 0) << difference;
}

// What the user sees: GDI's copy of the screen under the surface's client area, the frame
// and then the next one.
TEST_P(SurfaceTest, TheSwappedFrameIsOnTheScreen) {
  if (GetParam()) {
    if (const std::string why = GLChildScreenUnreadable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
  }
  RECT client{};
  GetClientRect(FSurface, &client);
  for (const std::uint32_t colour : {kClearColour, kSecondClearColour}) {
    PresentTestFrame(colour);
    const Picture expected = ExpectedFrame(client.right, client.bottom, colour);
    std::string difference;
    // The X server shows the frame once Wine has handed it over: poll for it.
    const bool shown =
        PumpUntil([&] { return CountDifferences(GrabClientArea(FSurface), expected, difference) == 0; });
    EXPECT_TRUE(shown) << "frame cleared " << ColourText(colour) << ": " << difference;
  }
}

INSTANTIATE_TEST_SUITE_P(Window, SurfaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return Info.param ? "ChildPanel" : "TopLevel";
                         });

}  // namespace
}  // namespace VOK_Tests
