// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window handles behind the components, as the Windows tests read them back.

#include <windows.h>

#include <string>
#include <vector>

#include "platform/VOK_Forms.h"

namespace VOK_Tests {

// The window of a form or a control.
HWND HandleOf(const TVOK_Control& Control);
// The outer frame and the client area's size of a window, in device pixels.
RECT OuterRect(HWND Window);
SIZE ClientSize(HWND Window);
// A window's text: a caption, a label's or a button's.
std::string WindowText(HWND Window);
// The tooltip control of the form a control's window is in, or none.
HWND FormToolTip(HWND Control);
// The text the form's tooltip holds for a control's window, empty when it has no tool.
std::string ToolText(HWND Control);
// The lines the tooltip control shows for a text.
std::vector<std::string> ToolTipLines(const std::string& Text);

}  // namespace VOK_Tests
