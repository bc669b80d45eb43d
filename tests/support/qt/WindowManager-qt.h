// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// What the GUI tests know of the window manager they run under: none in the bare Xvfb,
// openbox in the second X server. Outer (framed) geometry is checked under both.

#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>

#include "platform/qt/VOK_Forms-qt.h"

namespace VOK_Tests {

// The window manager's name, or empty when the windows have no frames.
inline std::string WindowManager() {
  const char* name = std::getenv("VISTREL_TEST_WINDOW_MANAGER");
  return name != nullptr ? name : "";
}

inline bool UnderWindowManager() { return !WindowManager().empty(); }

// Waits until the window manager has framed a shown window (at once without one).
inline bool WaitUntilFramed(const QWidget& window) {
  if (!UnderWindowManager()) {
    return true;
  }
  return QTest::qWaitFor([&window] {
    const QWindow* native = window.windowHandle();
    return native != nullptr && !native->frameMargins().isNull();
  });
}

inline bool WaitUntilFramed(const TVOK_Form& form) { return WaitUntilFramed(*QtWidget(form)); }

// Waits until a shown form is framed and placed by its outer size, its centring on the
// desktop included (at once without a window manager).
inline bool WaitUntilCentred(const TVOK_Form& form) {
  if (!UnderWindowManager()) {
    return true;
  }
  return WaitUntilFramed(form) && QTest::qWaitFor([&form] { return !PlacementWaitsForFrame(form); });
}

// Gives a shown window this outer geometry and waits until the window system has it.
inline bool PlaceOuter(QWidget& window, const QRect& outer) {
  if (!WaitUntilFramed(window)) {
    return false;
  }
  const QSize frame = window.frameGeometry().size() - window.size();
  window.resize(outer.size() - frame);
  window.move(outer.topLeft());
  return QTest::qWaitFor([&window, outer] { return window.frameGeometry() == outer; });
}

inline bool PlaceOuter(TVOK_Form& form, const QRect& outer) { return PlaceOuter(*QtWidget(form), outer); }

}  // namespace VOK_Tests
