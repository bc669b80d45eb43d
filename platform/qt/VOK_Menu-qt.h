// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The main menu on Qt: the main window's QMenuBar, a top-level item its drop-down QMenu,
// an item below it a QAction.

#include "platform/VOK_Forms.h"

class QAction;
class QMenu;

QAction* QtAction(TVOK_MenuItem& Item);
const QAction* QtAction(const TVOK_MenuItem& Item);
const QMenu* QtMenu(const TVOK_MenuItem& Item);  // null for an item without a drop-down menu
