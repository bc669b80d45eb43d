// SPDX-License-Identifier: BSD-3-Clause
// The main menu on Win32: the form's menu bar, a drop-down per top-level item, and a
// command of the form per item.
#include "platform/win32/VOK_Menu-win.h"

#include <memory>

namespace {

using VOK_Win32::TWin32MainMenuNative;
using VOK_Win32::TWin32MenuItemNative;

TWin32MainMenuNative& MenuNative(const TVOK_MainMenu& Menu) {
  return static_cast<TWin32MainMenuNative&>(Menu.Native());
}

TWin32MenuItemNative& ItemNative(const TVOK_MenuItem& Item) {
  return static_cast<TWin32MenuItemNative&>(Item.Native());
}

}  // namespace

TVOK_MainMenu::TVOK_MainMenu(TVOK_Form& Owner) : FNative(std::make_unique<TWin32MainMenuNative>()) {
  TWin32MainMenuNative& native = MenuNative(*this);
  native.Form = &VOK_Win32::FormNativeOf(Owner);
  native.Menu = CreateMenu();
  native.Form->SetMenuBar(native.Menu);
}

TVOK_MainMenu::~TVOK_MainMenu() {
  TWin32MainMenuNative& native = MenuNative(*this);
  if (native.Form != nullptr) {
    native.Form->RemoveMenuBar(native.Menu);
  }
  DestroyMenu(native.Menu);
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TWin32MenuItemNative>()) {
  const TWin32MainMenuNative& menu = MenuNative(Menu);
  TWin32MenuItemNative& native = ItemNative(*this);
  native.Form = menu.Form;
  native.Menu = menu.Menu;
  native.SubMenu = CreatePopupMenu();
  AppendMenuA(menu.Menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(native.SubMenu), Caption.c_str());
  if (menu.Form != nullptr && menu.Form->Handle != nullptr) {
    DrawMenuBar(menu.Form->Handle);
  }
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TWin32MenuItemNative>()) {
  TWin32MenuItemNative& parent = ItemNative(Parent);
  TWin32MenuItemNative& native = ItemNative(*this);
  native.Form = parent.Form;
  if (parent.SubMenu == nullptr) {
    // The parent was a plain item until now: it becomes a drop-down of its own.
    parent.SubMenu = CreatePopupMenu();
    ModifyMenuA(parent.Menu, parent.CommandId, MF_BYCOMMAND | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(parent.SubMenu), Parent.Caption().c_str());
  }
  native.Menu = parent.SubMenu;
  if (Caption == "-") {
    AppendMenuA(parent.SubMenu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  native.CommandId = native.Form != nullptr ? native.Form->AddCommand(*this) : 0;
  AppendMenuA(parent.SubMenu, MF_STRING, native.CommandId, Caption.c_str());
}

TVOK_MenuItem::~TVOK_MenuItem() {
  const TWin32MenuItemNative& native = ItemNative(*this);
  if (native.Form != nullptr && native.CommandId != 0) {
    native.Form->RemoveCommand(native.CommandId);
  }
}

void TVOK_MenuItem::Click() { VOK_Win32::Fire(OnClick, this, ItemNative(*this).Form); }
