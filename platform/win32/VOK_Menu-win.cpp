// SPDX-License-Identifier: BSD-3-Clause
// The main menu on Win32: the form's menu bar, a drop-down per top-level item, and a
// command of the form per item.
#include "platform/win32/VOK_Menu-win.h"

#include <memory>

namespace VOK_Win32 {

// The bar starts empty: top-level items append themselves to it later, through Menu().
TWin32MainMenuNative::TWin32MainMenuNative(TWin32FormNative& Owner) : FOwner(Owner), FMenu(CreateMenu()) {
  FOwner.SetMenuBar(FMenu);
}

TWin32MainMenuNative::~TWin32MainMenuNative() {
  FOwner.RemoveMenuBar(FMenu);
  // DestroyMenu is recursive and takes the drop-downs still attached to the bar with it, which is
  // why an item's destructor destroys no menu.
  DestroyMenu(FMenu);
}

// A top-level item gets its drop-down at once, even while empty, and no command: FCommandId stays
// 0.
TWin32MenuItemNative::TWin32MenuItemNative(TWin32MainMenuNative& Menu, const std::string& Caption)
    : FCaption(Caption), FForm(Menu.Owner()), FMenu(Menu.Menu()), FSubMenu(CreatePopupMenu()) {
  AppendMenuA(FMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(FSubMenu), Caption.c_str());
  // A changed menu bar shows only once it is redrawn; a form without a window has nothing to
  // redraw.
  if (FForm.Handle != nullptr) {
    DrawMenuBar(FForm.Handle);
  }
}

TWin32MenuItemNative::TWin32MenuItemNative(TWin32MenuItemNative& Parent, const std::string& Caption)
    : FCaption(Caption), FForm(Parent.FForm) {
  if (Parent.FSubMenu == nullptr) {
    // The parent was a plain item until now: it becomes a drop-down of its own.
    Parent.FSubMenu = CreatePopupMenu();
    // The entry is found by the parent's command id and replaced as a whole, so the caption kept
    // in FCaption is given again.
    ModifyMenuA(Parent.FMenu, Parent.FCommandId, MF_BYCOMMAND | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(Parent.FSubMenu), Parent.FCaption.c_str());
  }
  FMenu = Parent.FSubMenu;
  // Returning here leaves FCommandId at 0, so the destructor has no command to remove.
  if (Caption == "-") {
    AppendMenuA(FMenu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  FCommandId = FForm.AddCommand(*this);
  AppendMenuA(FMenu, MF_STRING, FCommandId, Caption.c_str());
}

TWin32MenuItemNative::~TWin32MenuItemNative() {
  if (FCommandId != 0) {
    FForm.RemoveCommand(FCommandId);
  }
}

void TWin32MenuItemNative::Click() {
  // An item has no window part of its own, so the form's decides whether events are held back.
  if (TVOK_MenuItem* item = BoundItem()) {
    Fire(item->OnClick, item, &FForm);
  }
}

}  // namespace VOK_Win32

std::unique_ptr<TVOK_MainMenuNative> VOK_MakeMainMenuNative(TVOK_Form& Owner) {
  return std::make_unique<VOK_Win32::TWin32MainMenuNative>(*Owner.Native().Platform().Form());
}

std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MainMenu& Menu, const std::string& Caption) {
  return std::make_unique<VOK_Win32::TWin32MenuItemNative>(*Menu.Native().Platform().MainMenu(), Caption);
}

std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MenuItem& Parent, const std::string& Caption) {
  return std::make_unique<VOK_Win32::TWin32MenuItemNative>(*Parent.Native().Platform().MenuItem(), Caption);
}
