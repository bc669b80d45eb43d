#pragma once
// What the GUI tests know of the window manager they run under: none in the bare Xvfb,
// openbox in the second X server. Outer (framed) geometry is checked under both.

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <string>

namespace guitest {

// The window manager's name, or empty when the windows have no frames.
inline std::string WindowManager() {
  const char* name = std::getenv("VISTREL_TEST_WINDOW_MANAGER");
  return name != nullptr ? name : "";
}

inline bool UnderWindowManager() { return !WindowManager().empty(); }

// Waits until the window manager has framed a shown window (at once without one).
inline bool WaitUntilFramed(const QWidget& window) {
  if (!UnderWindowManager()) return true;
  return QTest::qWaitFor([&window] {
    const QWindow* native = window.windowHandle();
    return native != nullptr && !native->frameMargins().isNull();
  });
}

}  // namespace guitest
