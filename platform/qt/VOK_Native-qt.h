// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What every component is made of on Qt, and the glue all of the Qt sibling's sources share:
// the text and colour translations and the way a Qt signal runs a handler.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/VOK_FormsNative.h"

class QMenu;

// The native side of a component on Qt. A form owns its window; a control's widget belongs
// to its parent widget and goes with the control, unless Qt has deleted it already with its
// parent. A component's Qt object (a menu item's action, a timer, a dialog) goes with it.
class TQtNative : public TVOK_Native {
public:
  ~TQtNative() override;

  // A form's window, which it owns.
  std::unique_ptr<QWidget> Window;
  // The component's widget, and the one its child controls go into and its hint is set
  // on (the client area below a main window's menu bar).
  QPointer<QWidget> Widget;
  QPointer<QWidget> Client;
  // For menus, menu items, timers and dialogs.
  QPointer<QObject> Object;
  QPointer<QMenu> Menu;
};

// The Qt side of a component's native; every native the Qt sibling makes is one.
TQtNative& QtNative(TVOK_Native& Native);
TQtNative& QtNative(const TVOK_Control& Control);

// A hint's lines as a widget's tooltip: plain text whatever characters it holds.
void SetToolTipLines(QWidget* Widget, const std::vector<std::string>& Lines);

// The widget a control made in Parent goes into: its client area.
QWidget& ParentClient(const TVOK_Container& Parent);

QString FromUtf8(const std::string& Text);

// A layout colour as the user's palette has it (VOK_ColorValue).
QColor QtColor(TVOK_Color Color);

// Runs Handler through the application's handler policy; every widget lives inside the
// application object's QApplication.
void RunHandler(const TVOK_NotifyEvent& Handler, TVOK_Object* Sender);
