// SPDX-License-Identifier: BSD-3-Clause
// The Win32 main window's FPS label after ticks: its count and its right edge in the
// strip's client area.

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/win32/Screen-win.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {
namespace {

// The FPS label says how many ticks the last measured second had, and keeps its right
// edge 8 pixels from the strip's right side whatever the width of its text.
TEST_F(MainWindowTest, FPSLabelCountsTheTicksAndKeepsItsRightEdge) {
  WriteSample(SlowSpec(64, 64, 3));
  TFrmMain& window = ShowWindow();
  const HWND label = VOK_WindowHandle(*window.FPSLabel());
  const HWND strip = VOK_WindowHandle(*window.InfoPanel());
  // Ticks until a second has been measured: the label then holds a count.
  ASSERT_TRUE(ProcessMessagesUntil([&] {
    Tick();
    return WindowText(label) != "60 fps";
  }));
  const std::string text = WindowText(label);
  ASSERT_TRUE(text.ends_with(" FPS")) << text;
  const std::string count = text.substr(0, text.size() - 4);
  EXPECT_FALSE(count.empty());
  EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << text;
  EXPECT_EQ(text, window.FPSLabel()->Caption());

  RECT bounds = OuterRect(label);
  MapWindowPoints(nullptr, strip, reinterpret_cast<POINT*>(&bounds), 2);
  EXPECT_EQ(bounds.right, ClientSize(strip).cx - 8);
  EXPECT_EQ(bounds.top, 26);
}

}  // namespace
}  // namespace VOK_Tests
