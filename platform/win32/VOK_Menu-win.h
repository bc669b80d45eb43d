// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the main menu and its items on Win32: a menu bar, its drop-downs and
// their commands, which the form hands to the item.

#include <windows.h>

#include "platform/win32/VOK_Form-win.h"

namespace VOK_Win32 {

class TWin32MainMenuNative final : public TVOK_Native {
public:
  // The form whose menu bar it is.
  TWin32FormNative* Form = nullptr;
  HMENU Menu = nullptr;
};

class TWin32MenuItemNative final : public TVOK_Native {
public:
  TWin32FormNative* Form = nullptr;
  // The menu the item is in, its own drop-down (a top-level item's, or once it has
  // items), and its form's command (none for a separator or a drop-down).
  HMENU Menu = nullptr;
  HMENU SubMenu = nullptr;
  UINT CommandId = 0;
};

}  // namespace VOK_Win32
