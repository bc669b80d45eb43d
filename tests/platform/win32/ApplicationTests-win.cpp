// SPDX-License-Identifier: BSD-3-Clause
// The application object on Win32: the standard error report's message box. Runs in the
// class library's test program, whose entry makes the application object.

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_Forms.h"
#include "platform/win32/VOK_Application-win.h"
#include "tests/platform/win32/FormsReadBack-win.h"

namespace VOK_Tests {
namespace {

// ----- The error box

// Reads the message box from inside its own modal loop, then answers it.
struct TBoxSeen {
  bool Found = false;
  std::string Caption;
  std::string Text;
  HWND Owner = nullptr;
};

// Where the timer below finds the record: a property of the application window.
constexpr char kBoxSeenProperty[] = "VistrelTestBoxSeen";

BOOL CALLBACK FindBox(HWND Window, LPARAM Seen) {
  char className[32] = {};
  GetClassNameA(Window, className, sizeof className);
  if (std::string(className) != "#32770" || !IsWindowVisible(Window)) {
    return TRUE;
  }
  auto& seen = *reinterpret_cast<TBoxSeen*>(Seen);
  seen.Found = true;
  seen.Caption = WindowText(Window);
  char text[512] = {};
  GetDlgItemTextA(Window, 0xFFFF, text, sizeof text);
  seen.Text = text;
  seen.Owner = GetWindow(Window, GW_OWNER);
  PostMessageA(Window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR Id, DWORD) {
  auto* seen = static_cast<TBoxSeen*>(GetPropA(VOK_ApplicationWindow(), kBoxSeenProperty));
  if (seen == nullptr) {
    return;
  }
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(seen));
  if (seen->Found) {
    KillTimer(nullptr, Id);
  }
}

TEST(WindowsErrorBox, IsCaptionedWithTheTitleAndOwnedByTheApplicationWindowWhenNoFormIsActive) {
  TBoxSeen seen;
  SetPropA(VOK_ApplicationWindow(), kBoxSeenProperty, &seen);
  const std::string before = Application->Title();
  Application->SetTitle("Vistrel");
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, LookForBox);
  Application->ShowErrorMessage("Cannot open file C:\\Vistrel\\videos\\Vistrel.ogv");
  KillTimer(nullptr, timer);
  Application->SetTitle(before);
  RemovePropA(VOK_ApplicationWindow(), kBoxSeenProperty);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Caption, "Vistrel");
  EXPECT_EQ(seen.Text, "Cannot open file C:\\Vistrel\\videos\\Vistrel.ogv.");
  EXPECT_EQ(seen.Owner, VOK_ApplicationWindow());
}

}  // namespace
}  // namespace VOK_Tests
