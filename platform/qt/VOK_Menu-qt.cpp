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

namespace {

// Deleting the drop-down first also deletes its own menuAction(), which nulls the Object pointer
// of a top-level item, so the base destructor does not delete that action twice.
class TQtMenuItemNative final : public TQtNative {
public:
  // The drop-down menu goes first; a top-level item's action is its menu's own.
  ~TQtMenuItemNative() override { delete Menu.data(); }
};

class TQtMainMenuNative final : public TQtNative {
public:
  // The base destructor deletes Widget whenever Window is empty, as it is here, so the pointer is
  // cleared before it runs.
  ~TQtMainMenuNative() override {
    // The menu bar belongs to its window.
    Widget = nullptr;
  }
};

}  // namespace

TVOK_MainMenu::TVOK_MainMenu(TVOK_Form& Owner) : FNative(std::make_unique<TQtMainMenuNative>()) {
  QMainWindow* window = QtMainWindow(Owner);
  if (window == nullptr) {
    throw std::logic_error("Only a main window has a menu bar");
  }
  QtNative(*FNative).Widget = window->menuBar();
}

TVOK_MainMenu::~TVOK_MainMenu() = default;

TVOK_MenuItem::TVOK_MenuItem(TVOK_MainMenu& Menu, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TQtMenuItemNative>()) {
  auto* menuBar = qobject_cast<QMenuBar*>(QtNative(Menu.Native()).Widget.data());
  if (menuBar == nullptr) {
    throw std::logic_error("The menu has no menu bar");
  }
  QMenu* dropDown = menuBar->addMenu(FromUtf8(Caption));
  TQtNative& native = QtNative(*FNative);
  native.Menu = dropDown;
  // Storing the menu's own action lets QtAction() and Click() treat a top-level item like any
  // other.
  native.Object = dropDown->menuAction();
  // The lambda holds this item's address, so the item must stay where it was built; the connection
  // ends when the drop-down is deleted.
  QObject::connect(dropDown->menuAction(), &QAction::triggered, dropDown, [this] { RunHandler(OnClick, this); });
}

TVOK_MenuItem::TVOK_MenuItem(TVOK_MenuItem& Parent, const std::string& Caption)
    : FCaption(Caption), FNative(std::make_unique<TQtMenuItemNative>()) {
  TQtNative& parent = QtNative(Parent.Native());
  QMenu* menu = parent.Menu;
  // Only the first child finds no menu here; later ones reuse the submenu stored in the parent's
  // native.
  if (menu == nullptr) {
    // An item that gets items of its own opens a submenu.
    QAction* parentAction = QtAction(Parent);
    auto* sub = new QMenu(FromUtf8(Parent.Caption()), qobject_cast<QWidget*>(parentAction->parent()));
    parentAction->setMenu(sub);
    parent.Menu = sub;
    menu = sub;
  }
  // A caption of "-" becomes a separator, which still has an action to store and connect.
  QAction* action = Caption == "-" ? menu->addSeparator() : menu->addAction(FromUtf8(Caption));
  QtNative(*FNative).Object = action;
  QObject::connect(action, &QAction::triggered, action, [this] { RunHandler(OnClick, this); });
}

TVOK_MenuItem::~TVOK_MenuItem() = default;

void TVOK_MenuItem::Click() {
  // Triggering the action emits the signal connected in the constructor, so a programmed click
  // runs OnClick by the same path as the user's.
  if (QAction* action = QtAction(*this)) {
    action->trigger();
  }
}

QAction* QtAction(const TVOK_MenuItem& Item) {
  return qobject_cast<QAction*>(QtNative(Item.Native()).Object.data());
}

QMenu* QtMenu(const TVOK_MenuItem& Item) { return QtNative(Item.Native()).Menu; }
