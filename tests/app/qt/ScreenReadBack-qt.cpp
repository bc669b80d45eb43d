// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/qt/Screen-qt.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/VOK_Application.h"
#include "tests/platform/qt/FormsReadBack-qt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/WindowManager-qt.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"

namespace VOK_Tests {

// Shows the main window for a test, drives it as a user would through menus, keys, the pointer and
// the file dialog, and reads back what is on the screen. Qt gives geometry in its own units, which
// the rectangle and size functions multiply by the device pixel ratio. Pixels pass through
// PictureOf, so grabbed and expected pictures compare in one form. Under X the panel is grabbed
// directly; on a compositor a screenshot is searched for the expected picture. The window system
// answers late, so most steps wait with Qt's event loop running.
TFrmMain& MainWindowTest::ShowWindowAsIs() {
  if (!Window) {
    CreateMainWindow();
  }
  Window->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&MainWindowOf(*Window)));
  // On Wayland Qt may never report the panel's sub-surface exposed; it is on screen once
  // its top-level is.
  if (const VOK_Qt::TQtPanelWindow* panel =
          Window->PanelDC() != nullptr ? Window->PanelDC()->Window.data() : nullptr) {
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->OnScreen(); }));
  }
  EXPECT_TRUE(WaitUntilCentred(*Window));
  return *Window;
}

void MainWindowTest::Tick(int Count) { SharedMainWindowTest::Tick(Count); }

std::string MainWindowTest::SamplePath() const { return (Folder / "videos" / "Vistrel.ogv").string(); }

QMainWindow& MainWindowOf(TFrmMain& Window) { return *QtMainWindow(Window); }

QSize WidgetSize(const TVOK_Control& Control) { return QtWidget(Control)->size(); }

namespace {

// Multiplying a QSize rounds to the nearest pixel, while the rectangles in PixelRect truncate: a
// width of 101 at ratio 1.5 is 152 here and 151 there.
QSize DevicePixels(const QWidget& Widget) { return Widget.size() * Widget.devicePixelRatio(); }

// The panel's native window; asking for the panel's device context only looks it up.
const QWindow* PanelWindow(const TVOK_OpenGLPanel& Panel) {
  return QtWindow(QtPanelDC(const_cast<TVOK_OpenGLPanel&>(Panel)));
}

}  // namespace

TVOK_Rect OuterPixelRect(const TVOK_Form& Form) {
  const QWidget& window = *QtWidget(Form);
  // frameGeometry includes the title bar and borders the window manager adds; geometry would leave
  // them out.
  const QRect outer = window.frameGeometry();
  const qreal ratio = window.devicePixelRatio();
  return {static_cast<int>(outer.x() * ratio), static_cast<int>(outer.y() * ratio),
          static_cast<int>(outer.width() * ratio), static_cast<int>(outer.height() * ratio)};
}

TVOK_Size ClientPixelSize(const TVOK_Form& Form) {
  const QSize size = DevicePixels(*QtClientArea(Form));
  return {size.width(), size.height()};
}

TVOK_Size PanelPixelSize(const TVOK_OpenGLPanel& Panel) {
  const QWidget& widget = *QtWidget(Panel);
  QSize size = DevicePixels(widget);
  // The panel's native window must have the widget's size.
  if (const QWindow* native = PanelWindow(Panel);
      native != nullptr && native->size() * widget.devicePixelRatio() != size) {
    // On a mismatch the native window's size is returned, so a test that expects the widget's size
    // fails with the size OpenGL really draws into.
    size = native->size() * widget.devicePixelRatio();
  }
  return {size.width(), size.height()};
}

namespace {

TVOK_Rect PixelRect(const QRect& Rect, qreal Ratio) {
  return {static_cast<int>(Rect.x() * Ratio), static_cast<int>(Rect.y() * Ratio),
          static_cast<int>(Rect.width() * Ratio), static_cast<int>(Rect.height() * Ratio)};
}

// The widget a window's controls are placed in: a main window's central widget.
const QWidget& ClientAreaOf(const QWidget& Widget) {
  const QWidget* window = Widget.window();
  // The central widget leaves out the menu bar, so positions count from below it. Without one, the
  // window itself is the reference.
  if (const auto* main = qobject_cast<const QMainWindow*>(window); main != nullptr && main->centralWidget()) {
    return *main->centralWidget();
  }
  return *window;
}

}  // namespace

TVOK_Rect ClientPixelRect(const TVOK_Control& Control) {
  const QWidget& widget = *QtWidget(Control);
  // mapTo needs the client area to be the widget itself or one of its ancestors, so a control
  // outside a main window's central widget must not be passed.
  return PixelRect(QRect(widget.mapTo(&ClientAreaOf(widget), QPoint(0, 0)), widget.size()),
                   widget.devicePixelRatio());
}

TVOK_Rect ScreenPixelRect(const TVOK_Control& Control) {
  const QWidget& widget = *QtWidget(Control);
  return PixelRect(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()), widget.devicePixelRatio());
}

TVOK_Rect WorkAreaPixelRect(const TVOK_Form& Form) {
  const QWidget& window = *QtWidget(Form);
  return PixelRect(window.screen()->availableGeometry(), window.devicePixelRatio());
}

namespace {

void WaitUntilNoToolTip() {
  // Qt may take the tip down a little after hideText, so its going is waited for. A tip still up
  // would be taken for the next control's.
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

}  // namespace

// An OpenGL panel is a native window of its own, which shows its widget's tooltip when
// the pointer rests on it; over a widget Qt shows it itself.
std::vector<std::string> TooltipWherePointerRests(const TVOK_Control& Control) {
  WaitUntilNoToolTip();
  const QWidget& widget = *QtWidget(Control);
  const QPoint centre = widget.rect().center();
  const auto* panel = dynamic_cast<const TVOK_OpenGLPanel*>(&Control);
  const QWindow* native = panel != nullptr ? PanelWindow(*panel) : nullptr;
  if (native != nullptr) {
    // The centre is in the widget's coordinates, which fit the native window as long as both have
    // the same size.
    QCursor::setPos(native->screen(), native->mapToGlobal(centre));
  } else {
    QCursor::setPos(widget.screen(), widget.mapToGlobal(centre));
  }
  // No tooltip within the wait's time limit gives an empty list, not a failure, so a test can also
  // check that a control has none.
  if (!QTest::qWaitFor([] { return QToolTip::isVisible(); })) {
    return {};
  }
  // The text is read before the tip is hidden, as Qt returns none once it is gone.
  std::vector<std::string> lines = ToolTipLines(QToolTip::text());
  WaitUntilNoToolTip();
  return lines;
}

const int kSmallestSquareVideo = 96;
const bool kModalResultHidesAtOnce = true;

TVOK_Rect DesktopPixelRect(const TVOK_Form& Form) {
  const QWidget& window = *QtWidget(Form);
  const QRect desktop = window.screen()->geometry();
  const qreal ratio = window.devicePixelRatio();
  return {static_cast<int>(desktop.x() * ratio), static_cast<int>(desktop.y() * ratio),
          static_cast<int>(desktop.width() * ratio), static_cast<int>(desktop.height() * ratio)};
}

bool WindowsAreFramed() { return UnderWindowManager(); }

bool HasFrame(const TVOK_Form& Form) {
  const QWidget& window = *QtWidget(Form);
  // size() leaves the frame out, so the two differ only once the window manager has framed the
  // window.
  return window.frameGeometry().size() != window.size();
}

bool WaitUntilPlaced(const TVOK_Form& Form) { return WaitUntilCentred(Form); }

bool WaitUntilExposed(TVOK_Form& Form) { return QTest::qWaitForWindowExposed(QtWidget(Form)); }

// Qt calls a window minimised as soon as it asks the window manager, which unmaps it later:
// until then, what is drawn may still land on the screen, and a restoring asked for in
// between may come before the minimising it should undo.
bool WaitUntilMinimised(const TVOK_Form& Form) {
  // Without a window manager there is no later unmapping to wait for.
  if (!UnderWindowManager()) {
    return true;
  }
  const QWindow* window = QtWidget(Form)->windowHandle();
  // A widget that has no native window yet gives false.
  return window != nullptr && QTest::qWaitFor([window] { return !window->isExposed(); });
}

bool PlaceOuterPixels(TVOK_Form& Form, const TVOK_Rect& Outer) {
  return PlaceOuter(Form, QRect(Outer.Left, Outer.Top, Outer.Width, Outer.Height));
}

void ChooseMenuItemLater(const TVOK_Form& Form, const std::string& Menu, const std::string& Item) {
  QAction* chosen = nullptr;
  for (QAction* top : QtMainWindow(Form)->menuBar()->actions()) {
    // Texts must match exactly, including any & that marks a shortcut letter. Of several equal
    // entries the last is chosen.
    if (top->text().toStdString() != Menu || top->menu() == nullptr) {
      continue;
    }
    for (QAction* entry : top->menu()->actions()) {
      if (entry->text().toStdString() == Item) {
        chosen = entry;
      }
    }
  }
  // A failed assertion returns from here, so nothing is queued, but the caller runs on.
  ASSERT_NE(chosen, nullptr) << Menu << " > " << Item << " is not in the menu bar";
  // The item acts only when the event loop next runs, so the caller can first get ready for a
  // dialog that blocks. With the action as context, the call is dropped if the action is destroyed
  // before.
  QTimer::singleShot(0, chosen, [chosen] { chosen->trigger(); });
}

void PressKeyAsTheUser(const TVOK_Control& Control, TUserKey Key) {
  const auto qtKey = [Key] {
    switch (Key) {
      case TUserKey::Enter:
        return Qt::Key_Enter;
      case TUserKey::Return:
        return Qt::Key_Return;
      case TUserKey::Space:
        return Qt::Key_Space;
      case TUserKey::Escape:
        // Escape leaves the switch for the return below it, which gives the lambda a value on
        // every path.
        break;
    }
    return Qt::Key_Escape;
  };
  // The key goes to the native window, and Qt passes it on to the widget with the focus, as with a
  // real key press. The control only picks the window.
  QTest::keyClick(QtWidget(Control)->window()->windowHandle(), qtKey());
}

int RunMessageLoop(bool& EndedByGuard) {
  EndedByGuard = false;
  QTimer guard;
  guard.setSingleShot(true);
  // The flag is captured by reference. The guard is destroyed when this function returns, so a
  // late timeout cannot write to it.
  QObject::connect(&guard, &QTimer::timeout, [&EndedByGuard] {
    EndedByGuard = true;
    QCoreApplication::quit();
  });
  // After 30 seconds the loop is ended, so that a window that never closes fails its test instead
  // of hanging the run.
  guard.start(30000);
  return Application->Run();
}

Picture PictureOf(const QImage& Image) {
  const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
  Picture picture{rgb.width(), rgb.height(), {}};
  picture.Pixels.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      // The mask drops the alpha byte: 0xFF102030 becomes 0x102030. Pixels go in row by row, so x,
      // y lies at y * width + x. A null image gives a picture of 0 x 0.
      picture.Pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFU);
    }
  }
  return picture;
}

Picture GrabPanel(const TFrmMain& Window) {
  QWindow* panel = QtWindow(Window.PanelDC());
  return PictureOf(panel->screen()->grabWindow(panel->winId()).toImage());
}

bool OnCompositor() {
  const char* compositor = std::getenv("VISTREL_TEST_COMPOSITOR");
  // A variable that is set but empty counts as no compositor.
  return compositor != nullptr && *compositor != '\0';
}

namespace {

// What the compositor shows: weston's screenshooter writes it as a PNG into its working
// folder.
QImage CompositorScreenshot() {
  const TempFolder folder("vistrel-screenshot");
  QProcess shooter;
  shooter.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
  shooter.start(QStringLiteral("weston-screenshooter"), {});
  // A program that could not be started also ends up here. The failure recorded fails the test
  // even if a later try in a waiting loop finds the picture.
  if (!shooter.waitForFinished(60000) || shooter.exitCode() != 0) {
    ADD_FAILURE() << "weston-screenshooter failed: " << shooter.readAllStandardError().toStdString();
    return {};
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().extension() == ".png") {
      // The image is loaded in full before the folder goes out of scope. RGB888 has three bytes a
      // pixel and no alpha, as RowsMatch needs on both sides.
      return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB888);
    }
  }
  ADD_FAILURE() << "weston-screenshooter wrote no picture";
  return {};
}

bool RowsMatch(const QImage& screen, int x, int y, const QImage& picture, int row) {
  // Only the pixels' own bytes are compared, since Qt pads scan lines to four bytes: a row of 25
  // pixels has 75 bytes in a line of 76. The caller keeps x, y and the picture's size within the
  // screen.
  const std::size_t bytes = static_cast<std::size_t>(picture.width()) * 3;
  return std::memcmp(screen.constScanLine(y + row) + static_cast<std::ptrdiff_t>(x) * 3,
                     picture.constScanLine(row), bytes) == 0;
}

// The area of the screen that shows the picture; of several that begin with its first row,
// the one that shows it whole, else the first.
QImage FindOnScreen(const QImage& screen, const QImage& picture, bool& whole) {
  // Cleared on every call, as the waiting loops pass the same flag again.
  whole = false;
  if (screen.isNull() || picture.isNull()) {
    return {};
  }
  std::optional<QPoint> candidate;
  // The last place tried has the picture flush with the edge: 1000 pixels on a screen of 1024 give
  // x from 0 to 24. A picture larger than the screen is tried nowhere.
  for (int y = 0; y + picture.height() <= screen.height(); ++y) {
    for (int x = 0; x + picture.width() <= screen.width(); ++x) {
      if (!RowsMatch(screen, x, y, picture, 0)) {
        continue;
      }
      int row = 1;
      while (row < picture.height() && RowsMatch(screen, x, y, picture, row)) {
        ++row;
      }
      // Row 0 has matched already, so a picture of one row is whole at once.
      if (row == picture.height()) {
        whole = true;
        return screen.copy(x, y, picture.width(), picture.height());
      }
      // The search goes on after a partial match, because a plain first row, such as a black one,
      // can match in many places before the true one.
      if (!candidate) {
        candidate = QPoint(x, y);
      }
    }
  }
  return candidate ? screen.copy(QRect(*candidate, picture.size())) : QImage();
}

}  // namespace

bool WaitUntilCompositorShows(QWidget& Widget) {
  if (!OnCompositor()) {
    return true;
  }
  // The widget is drawn once, before the wait, so it must not change its looks while the
  // compositor is being asked.
  const QImage picture = Widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
  return QTest::qWaitFor([&] {
    bool whole = false;
    (void)FindOnScreen(CompositorScreenshot(), picture, whole);
    return whole;
  });
}

Picture GrabPanelShowing(const TFrmMain& Window, const Picture& Expected) {
  if (!OnCompositor()) {
    return GrabPanel(Window);
  }
  QImage expected(Expected.Width, Expected.Height, QImage::Format_RGB888);
  for (int y = 0; y < Expected.Height; ++y) {
    for (int x = 0; x < Expected.Width; ++x) {
      // The expected picture is brought into the screenshot's format, so that rows can be compared
      // byte by byte.
      expected.setPixel(x, y, Expected.At(x, y));
    }
  }
  // The compositor shows a swapped frame at its next repaint, and through XWayland a little
  // later: it is looked for again until it is there.
  QImage shown;
  bool whole = false;
  (void)QTest::qWaitFor([&] {
    // When the wait runs out, this holds the last partial match or a null image. PanelShows can
    // then name the pixels that differ rather than only report that nothing was found.
    shown = FindOnScreen(CompositorScreenshot(), expected, whole);
    return whole;
  });
  return PictureOf(shown);
}

// There is no OnCompositor check here, unlike in WaitUntilCompositorShows, so the screenshot
// program is needed wherever this is called.
bool CompositorShows(const QImage& Expected) {
  const QImage expected = Expected.convertToFormat(QImage::Format_RGB888);
  bool whole = false;
  return QTest::qWaitFor([&] {
    (void)FindOnScreen(CompositorScreenshot(), expected, whole);
    return whole;
  });
}

QFileDialog* VisibleFileDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    // Qt also lists hidden top-level widgets, and a dialog object can exist without being up.
    if (dialog != nullptr && dialog->isVisible()) {
      return dialog;
    }
  }
  return nullptr;
}

// Qt's own dialog, not the desktop's, so that its widgets can be read and typed into.
TOpenDialogSeen ChooseFileOpen(TFrmMain& Window, const std::string& TypedPath) {
  QtFileDialog(*Window.OpenDialog())->setOption(QFileDialog::DontUseNativeDialog);
  TOpenDialogSeen seen;
  // Read before the dialog opens, so that ticks are waited for only if the timer was running.
  const bool ticking = Window.RenderTimer()->Enabled();
  // Queued before the action is triggered, so that it runs inside the dialog's own event loop. The
  // result is captured by reference, which needs trigger() to return only after the dialog has
  // closed.
  QTimer::singleShot(0, QtWidget(Window), [&seen, TypedPath, ticking] {
    QFileDialog* dialog = VisibleFileDialog();
    if (dialog == nullptr) {
      return;
    }
    seen.Seen = true;
    seen.Folder = dialog->directory().absolutePath().toStdString();
    for (const QString& filter : dialog->nameFilters()) {
      seen.FileTypes.push_back(filter.toStdString());
    }
    if (ticking) {
      const std::int64_t count = TimerSystem->LastCount();
      // A count that moves on shows that the render timer still fires behind the open dialog.
      seen.Ticked = QTest::qWaitFor([count] { return TimerSystem->LastCount() != count; });
    }
    // This is the object name Qt gives the name field of its own dialog; a native dialog has no
    // such child.
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (TypedPath.empty() || fileName == nullptr) {
      // The dialog must be closed on this path too, or the trigger() that opened it would not
      // return.
      dialog->reject();
      return;
    }
    fileName->setText(QString::fromStdString(TypedPath));
    seen.Typed = fileName->text().toStdString() == TypedPath;
    // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs the
    // file dialog's own checks on the typed name.
    static_cast<QDialog&>(*dialog).accept();
  });
  QtAction(*Window.Open1())->trigger();
  return seen;
}

std::string PanelUnreadable() { return {}; }

// The X server holds the swapped frame once the panel is exposed: it is read once. A
// compositor shows it at its next repaint, where GrabPanelShowing waits for it.
::testing::AssertionResult PanelShows(TFrmMain& Window, const Picture& Expected) {
  std::string difference;
  const int differences = CountDifferences(GrabPanelShowing(Window, Expected), Expected, difference);
  if (differences == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << differences << " pixels of the panel differ, the first " << difference;
}

Picture PanelPixels(TFrmMain& Window) { return GrabPanel(Window); }

// The control as the X server shows it, drawn afresh first.
Picture ControlPixels(TVOK_Control& Control) {
  QWidget& widget = *QtWidget(Control);
  // repaint() draws at once, where update() would only queue the drawing and the grab could show
  // the old state.
  widget.repaint();
  const QWidget& window = *widget.window();
  const QPoint origin = widget.mapTo(&window, QPoint(0, 0));
  // An ordinary widget has no native window of its own, so its area is cut out of the top-level
  // window's.
  return PictureOf(window.screen()
                       ->grabWindow(window.winId(), origin.x(), origin.y(), widget.width(), widget.height())
                       .toImage());
}

::testing::AssertionResult PanelShowsBlack(TFrmMain& Window) {
  if (IsAllBlack(GrabPanel(Window))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the panel on the screen is not black";
}

}  // namespace VOK_Tests
