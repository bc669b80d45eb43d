// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The window handles behind the components, as the Windows tests read them back.

#include <windows.h>

#include <string>

#include "platform/VOK_Forms.h"

namespace VOK_Tests {

// The window of a form or a control.
HWND HandleOf(const TVOK_Control& Control);
// A window's text: a caption, a label's or a button's.
std::string WindowText(HWND Window);

}  // namespace VOK_Tests
