// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The natives of the main menu and its items on Win32: a menu bar, its drop-downs and
// their commands, which the form hands to the item.

#include <windows.h>

#include <string>

#include "platform/win32/VOK_Form-win.h"

namespace VOK_Win32 {

class TWin32MainMenuNative final : public TVOK_PlatformKind<TVOK_MainMenuNative> {
public:
  explicit TWin32MainMenuNative(TWin32FormNative& Owner);
  ~TWin32MainMenuNative() override;
  TWin32MainMenuNative* MainMenu() override { return this; }

  // The form whose menu bar it is, and the bar.
  TWin32FormNative& Owner() { return FOwner; }
  HMENU Menu() const { return FMenu; }

private:
  TWin32FormNative& FOwner;
  const HMENU FMenu;
};

class TWin32MenuItemNative final : public TVOK_PlatformKind<TVOK_MenuItemNative> {
public:
  // A top-level item of Menu; an item of Parent's drop-down, which Parent gets now if it
  // has none yet.
  TWin32MenuItemNative(TWin32MainMenuNative& Menu, const std::string& Caption);
  TWin32MenuItemNative(TWin32MenuItemNative& Parent, const std::string& Caption);
  ~TWin32MenuItemNative() override;
  TWin32MenuItemNative* MenuItem() override { return this; }
  void Click() override;

private:
  std::string FCaption;
  TWin32FormNative& FForm;
  // The menu the item is in, its own drop-down (a top-level item's, or once it has
  // items), and its form's command (none for a separator or a drop-down).
  HMENU FMenu = nullptr;
  HMENU FSubMenu = nullptr;
  UINT FCommandId = 0;
};

}  // namespace VOK_Win32
