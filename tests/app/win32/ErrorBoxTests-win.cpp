// SPDX-License-Identifier: BSD-3-Clause
// The error box of a missing sample as the system shows it, read from inside its modal
// loop; what the window does then is every platform's (StartUpTests.cpp).

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/VOK_Application.h"
#include "platform/win32/VOK_Forms-win.h"
#include "tests/app/win32/Screen-win.h"

namespace VOK_Tests {
namespace {

// What the error box of the system holds: its text, and whether it carries the error icon
// and an OK button.
struct ErrorBox {
  std::string Text;
  bool ErrorIcon = false;
  bool OKButton = false;
};

ErrorBox ReadErrorBox(HWND Box) {
  ErrorBox box;
  const auto errorIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR));
  for (HWND child : Descendants(Box)) {
    const std::string type = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    if (type == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
      box.ErrorIcon =
          box.ErrorIcon || reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0)) == errorIcon;
    } else if (type == "Static" && !WindowText(child).empty()) {
      box.Text = WindowText(child);
    } else if (type == "Button" && GetDlgCtrlID(child) == IDOK) {
      box.OKButton = true;
    }
  }
  return box;
}

void PressOK(HWND Box) {
  const HWND ok = GetDlgItem(Box, IDOK);
  ASSERT_NE(ok, nullptr);
  SendMessageA(ok, BM_CLICK, 0, 0);
}

TEST_F(MainWindowTest, MissingSampleIsShownInTheSystemsErrorBox) {
  ReportToMessageBox();
  std::vector<ErrorBox> boxes;
  {
    ModalAnswerer answerer([](HWND Box) { return IsDialogCaptioned(Box, "Vistrel"); },
                           [&boxes](HWND Box) {
                             boxes.push_back(ReadErrorBox(Box));
                             PressOK(Box);
                           });
    CreateMainWindow();
    EXPECT_FALSE(answerer.Cancelled());
  }
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].Text, "Cannot open file " + SamplePath() + ".");
  EXPECT_TRUE(boxes[0].ErrorIcon);
  EXPECT_TRUE(boxes[0].OKButton);
  // The window is made all the same, after the box's own message loop.
  ASSERT_NE(Window, nullptr);
  EXPECT_TRUE(Window->GLReady());
  EXPECT_EQ(Window->CurrentVideo(), nullptr);
  EXPECT_FALSE(Window->RenderTimer()->Enabled());
}

}  // namespace
}  // namespace VOK_Tests
