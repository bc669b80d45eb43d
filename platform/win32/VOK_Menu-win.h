// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the main menu and its items on Win32: a menu bar, its drop-downs and
// their commands, whose WM_COMMAND the form hands to the item.

#include <windows.h>

#include "platform/win32/VOK_Native-win.h"

class TWin32MainMenuNative final : public TWin32Native {
public:
  HMENU Menu = nullptr;
};

class TWin32MenuItemNative final : public TWin32Native {
public:
  // The menu the item is in, its own drop-down (a top-level item's, or once it has
  // items), and its command (none for a separator or a drop-down).
  HMENU Menu = nullptr;
  HMENU SubMenu = nullptr;
  UINT CommandId = 0;
};
