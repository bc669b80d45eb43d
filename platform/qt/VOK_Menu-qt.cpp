// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_Menu-qt.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <stdexcept>

#include "platform/qt/VOK_Form-qt.h"
#include "platform/qt/VOK_Native-qt.h"

namespace VOK_Qt {

namespace {

// The menu bar belongs to its window.
class TQtMainMenuNative final : public TVOK_PlatformKind<TVOK_MainMenuNative> {
public:
  explicit TQtMainMenuNative(QMenuBar& MenuBar) : FMenuBar(&MenuBar) {}

  QWidget* Widget() override { return FMenuBar; }
  const QWidget* Widget() const override { return FMenuBar; }

private:
  QPointer<QMenuBar> FMenuBar;
};

// An item's action runs its OnClick. A top-level item's action is its drop-down menu's own;
// an item below it gets a submenu once it gets items of its own.
class TQtMenuItemNative final : public TVOK_PlatformKind<TVOK_MenuItemNative> {
public:
  TQtMenuItemNative(QAction& Action, QMenu* DropDown) : FAction(&Action), FMenu(DropDown) {
    QObject::connect(&Action, &QAction::triggered, &Action, [this] {
      if (TVOK_MenuItem* item = BoundItem()) {
        VOK_Qt::RunHandler(item->OnClick, item);
      }
    });
  }

  // The drop-down menu goes first, then the action.
  ~TQtMenuItemNative() override {
    delete FMenu.data();
    delete FAction.data();
  }

  QObject* Object() override { return FAction; }
  const QObject* Object() const override { return FAction; }
  QMenu* Menu() override { return FMenu; }
  const QMenu* Menu() const override { return FMenu; }

  QMenu* MenuForItems() override {
    if (!FMenu && FAction) {
      // The action belongs to the menu it is in, and its text is the item's caption.
      FMenu = new QMenu(FAction->text(), static_cast<QWidget*>(FAction->parent()));
      FAction->setMenu(FMenu);
    }
    return FMenu;
  }

  void Click() override {
    if (FAction) {
      FAction->trigger();
    }
  }

private:
  QPointer<QAction> FAction;
  QPointer<QMenu> FMenu;
};

}  // namespace

}  // namespace VOK_Qt

std::unique_ptr<TVOK_MainMenuNative> VOK_MakeMainMenuNative(TVOK_Form& Owner) {
  QMainWindow* window = QtMainWindow(Owner);
  if (window == nullptr) {
    throw std::logic_error("Only a main window has a menu bar");
  }
  return std::make_unique<VOK_Qt::TQtMainMenuNative>(*window->menuBar());
}

std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MainMenu& Menu, const std::string& Caption) {
  auto* menuBar = static_cast<QMenuBar*>(Menu.Native().Platform().Widget());
  if (menuBar == nullptr) {
    throw std::logic_error("The menu has no menu bar");
  }
  QMenu* dropDown = menuBar->addMenu(VOK_Qt::FromUtf8(Caption));
  return std::make_unique<VOK_Qt::TQtMenuItemNative>(*dropDown->menuAction(), dropDown);
}

std::unique_ptr<TVOK_MenuItemNative> VOK_MakeMenuItemNative(TVOK_MenuItem& Parent, const std::string& Caption) {
  QMenu* menu = Parent.Native().Platform().MenuForItems();
  if (menu == nullptr) {
    throw std::logic_error("The parent item has no menu");
  }
  QAction* action = Caption == "-" ? menu->addSeparator() : menu->addAction(VOK_Qt::FromUtf8(Caption));
  return std::make_unique<VOK_Qt::TQtMenuItemNative>(*action, nullptr);
}

QAction* QtAction(TVOK_MenuItem& Item) { return static_cast<QAction*>(Item.Native().Platform().Object()); }

const QAction* QtAction(const TVOK_MenuItem& Item) {
  return static_cast<const QAction*>(Item.Native().Platform().Object());
}

const QMenu* QtMenu(const TVOK_MenuItem& Item) { return Item.Native().Platform().Menu(); }
