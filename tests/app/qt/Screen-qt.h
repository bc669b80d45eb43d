// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the Qt windows' own tests read back beyond the shared read-back
// (tests/app/ScreenReadBack.h): the main window's Qt window and its widgets' sizes in the
// window's units, and the panel's pixels as the X server or the compositor holds them.

#include <QFileDialog>
#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <QWidget>

#include "app/FormMain.h"
#include "platform/qt/VOK_Forms-qt.h"
#include "tests/app/ScreenReadBack.h"

namespace VOK_Tests {

// The main window's Qt window.
QMainWindow& MainWindowOf(TFrmMain& Window);
// A control's widget size, in the window's units.
QSize WidgetSize(const TVOK_Control& Control);

// The file dialog that is up, or none.
QFileDialog* VisibleFileDialog();

// A Qt image as a picture.
Picture PictureOf(const QImage& Image);
// The panel's pixels as the X server holds them, top row first.
Picture GrabPanel(const TFrmMain& Window);
// Whether the tests run on a Wayland compositor (the weston fixtures), where no client can
// read the screen.
bool OnCompositor();
// Waits until the compositor's screen shows the widget whole as Qt draws it, which it
// does once it has mapped the widget's window (at once off a compositor); whether it did.
bool WaitUntilCompositorShows(QWidget& Widget);
// The panel's pixels where they can be read back, as GrabPanel; on a compositor, read from
// its own screenshot: the area of the panel's size that shows the expected picture, found by
// its first row, or an empty picture when the compositor shows it nowhere.
Picture GrabPanelShowing(const TFrmMain& Window, const Picture& Expected);
// Whether the compositor shows the picture whole somewhere on its screen, waiting for it a
// while.
bool CompositorShows(const QImage& Expected);

}  // namespace VOK_Tests
