// SPDX-License-Identifier: BSD-3-Clause
// A form's window on Qt and what the window system tells of it: its client area, its
// events, the focus, the keys of a tool window and the modal showing.

#include "platform/qt/VOK_Form-qt.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/qt/VOK_Controls-qt.h"

namespace VOK_Qt {

namespace {

// A tool window belongs to the main window: transient for it, so that the window system
// keeps it over the main window and, on Wayland, where no client places its windows, the
// compositor places it there. The dialog's native window is made for each showing, and
// the compositor learns its parent when the window is first shown.
void KeepOverMainForm(QDialog& Dialog) {
  if (VOK_MainForm() == nullptr) {
    return;
  }
  QWidget* mainWindow = QtWidget(*VOK_MainForm());
  if (mainWindow == nullptr || mainWindow == &Dialog || mainWindow->windowHandle() == nullptr) {
    return;
  }
  Dialog.winId();
  Dialog.windowHandle()->setTransientParent(mainWindow->windowHandle());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The form's native side

// A tool window asks for a dialog's frame with a caption and only a close box: the window
// type (_NET_WM_WINDOW_TYPE_DIALOG, with the modal state and the main window as its
// transient parent while it is shown modally) and Motif hints without the minimise and
// maximise functions and buttons, as mutter and KWin read them. openbox draws its own
// buttons on every frame whatever the hints say, and allows no maximising of a window of
// a fixed size; minimising is kept from the box below (KeepFromMinimising).
TQtFormNative::TWindow TQtFormNative::MakeWindow(TVOK_BorderStyle Style) {
  TWindow window;
  if (Style == TVOK_BorderStyle::ToolWindow) {
    auto dialog = std::make_unique<QDialog>(
        nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.Dialog = dialog.get();
    window.Client = window.Dialog;
    window.Window = std::move(dialog);
  } else {
    auto mainWindow = std::make_unique<QMainWindow>();
    window.MainWindow = mainWindow.get();
    window.Client = new QWidget(window.MainWindow);
    window.MainWindow->setCentralWidget(window.Client);
    window.Window = std::move(mainWindow);
  }
  return window;
}

TQtFormNative::TQtFormNative(TVOK_BorderStyle Style) : TQtFormNative(MakeWindow(Style)) {}

// The window is the form's own: it goes with the native (TControlWidget).
TQtFormNative::TQtFormNative(TWindow Window)
    : TQtControl(std::move(Window.Window), Window.Client), FMainWindow(Window.MainWindow), FDialog(Window.Dialog) {
  Widget()->setFont(VOK_Qt::QtFont(TVOK_Font{}));
  Widget()->installEventFilter(this);
  if (Client() != Widget()) {
    Client()->installEventFilter(this);
  }
}

TQtFormNative::~TQtFormNative() {
  if (Client() != nullptr) {
    Client()->removeEventFilter(this);
  }
  if (Widget() != nullptr) {
    Widget()->removeEventFilter(this);
    if (Widget()->windowHandle() != nullptr) {
      Widget()->windowHandle()->removeEventFilter(this);
    }
  }
}

void TQtFormNative::SetCaption(const std::string& Caption) { Widget()->setWindowTitle(FromUtf8(Caption)); }

int TQtFormNative::MenuBarHeight(int WindowWidth) const {
  const QMenuBar* menuBar =
      FMainWindow != nullptr ? qobject_cast<const QMenuBar*>(FMainWindow->menuWidget()) : nullptr;
  if (menuBar == nullptr || menuBar->isHidden()) {
    return 0;
  }
  int height = menuBar->heightForWidth(std::max(WindowWidth, menuBar->minimumWidth()));
  if (height < 0) {
    height = menuBar->sizeHint().height();
  }
  return std::clamp(height, std::max(0, menuBar->minimumSizeHint().height()), menuBar->maximumHeight());
}

// While the window is hidden its layout waits for the showing, so the client area is
// worked out from the window's size.
TVOK_Size TQtFormNative::ClientSize() const {
  QSize size;
  if (FDialog != nullptr) {
    size = FDialog->size();
  } else if (FMainWindow->isVisible()) {
    size = Client()->size();
  } else {
    size = {FMainWindow->width(), FMainWindow->height() - MenuBarHeight(FMainWindow->width())};
  }
  return {size.width(), size.height()};
}

// A visible window lays out and resizes its client area at once, which runs OnResize;
// a hidden one defers its resize events to its showing, so OnResize runs here.
void TQtFormNative::SetClientSize(TVOK_Size Size) {
  const QSize size = QSize(Size.Width, Size.Height).expandedTo(QSize(0, 0));
  if (FDialog != nullptr) {
    FDialog->setFixedSize(size);
  } else {
    FMainWindow->resize(size.width(), size.height() + MenuBarHeight(size.width()));
  }
  if (!Widget()->isVisible()) {
    Resized();
  }
}

void TQtFormNative::Resized() {
  if (TVOK_Form* form = BoundForm()) {
    RunHandler(form->OnResize, form);
  }
}

bool TQtFormNative::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Client() && Event->type() == QEvent::Resize) {
    Resized();
  }
  if (Watched == Widget()) {
    return WindowEvent(*Event);
  }
  if (Widget() != nullptr && Watched == Widget()->windowHandle() && Event->type() == QEvent::Expose) {
    Framed();
  }
  return false;
}

bool TQtFormNative::WindowEvent(QEvent& Event) {
  switch (Event.type()) {
    case QEvent::Show:
      Shown(static_cast<QShowEvent&>(Event));
      FocusFirstButton();
      // The frame is there by the time the framed window is exposed; its position, the
      // outer one, does not change, so no move event tells. A dialog has a native window
      // of its own for each showing.
      if (Widget()->windowHandle() != nullptr) {
        Widget()->windowHandle()->installEventFilter(this);
        if (FDialog != nullptr) {
          connect(Widget()->windowHandle(), &QWindow::windowStateChanged, this, &TQtFormNative::KeepFromMinimising,
                  Qt::UniqueConnection);
        }
      }
      break;
    case QEvent::Hide:
      Hidden();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      Moved(Event);
      break;
    case QEvent::WindowStateChange:
      TakeRestoredPlacement();
      break;
    case QEvent::KeyPress:
      return KeyPressed(static_cast<QKeyEvent&>(Event));
    default:
      break;
  }
  return false;
}

// A tool window cannot be minimised. Where it is minimised anyway (openbox offers the
// button on every frame and minimises the main window that the modal box holds along with
// it; Qt's own decorations on Wayland offer it too) both come back at once, so that the
// box never hides with no way back. Wayland has no request that brings a minimised
// window back, and not every X11 window manager shows a minimised window again when it is
// mapped (weston's for XWayland does not): the box's window is unmapped and mapped anew,
// which leaves its modal showing running.
void TQtFormNative::KeepFromMinimising(Qt::WindowState State) {
  if (FDialog == nullptr || State != Qt::WindowMinimized) {
    return;
  }
  QTimer::singleShot(0, Widget(), [dialog = QPointer<QWidget>(Widget())] {
    QWindow* window = dialog ? dialog->windowHandle() : nullptr;
    if (window == nullptr || !dialog->isVisible() || window->windowState() != Qt::WindowMinimized) {
      return;
    }
    if (VOK_MainForm() != nullptr) {
      QWidget* mainWindow = QtWidget(*VOK_MainForm());
      if (mainWindow != nullptr && mainWindow != dialog && mainWindow->isMinimized()) {
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
      }
    }
    window->setWindowState(Qt::WindowNoState);
    window->hide();
    window->show();
    dialog->activateWindow();
  });
}

// As a form gives the focus to its first control that takes it when it is shown: of
// the class library's controls only buttons do.
void TQtFormNative::FocusFirstButton() {
  if (Widget()->focusWidget() != nullptr) {
    return;
  }
  for (QPushButton* button : Widget()->findChildren<QPushButton*>()) {
    if (button->isEnabled() && !button->isHidden() && (button->focusPolicy() & Qt::TabFocus) != 0) {
      button->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

// A tool window has neither a default nor a cancel button: Esc does nothing, and Enter
// presses the focused button.
bool TQtFormNative::KeyPressed(QKeyEvent& Event) {
  if (FDialog == nullptr) {
    return false;
  }
  switch (Event.key()) {
    case Qt::Key_Escape:
      Event.accept();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto* button = qobject_cast<QPushButton*>(FDialog->focusWidget())) {
        button->click();
        Event.accept();
        return true;
      }
      return false;
    default:
      return false;
  }
}

TVOK_WindowState TQtFormNative::WindowState() const {
  const Qt::WindowStates state = Widget()->windowState();
  if ((state & Qt::WindowMinimized) != 0) {
    return TVOK_WindowState::Minimized;
  }
  if ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
    return TVOK_WindowState::Maximized;
  }
  return TVOK_WindowState::Normal;
}

void TQtFormNative::SetWindowState(TVOK_WindowState State) {
  QWidget& window = *Widget();
  switch (State) {
    case TVOK_WindowState::Normal:
      window.setWindowState(Qt::WindowNoState);
      break;
    case TVOK_WindowState::Minimized:
      window.setWindowState(Qt::WindowMinimized);
      break;
    case TVOK_WindowState::Maximized:
      window.setWindowState(Qt::WindowMaximized);
      break;
  }
}

void TQtFormNative::Show() { Widget()->show(); }

void TQtFormNative::Close() { Widget()->close(); }

void TQtFormNative::ShowModal() {
  if (FDialog == nullptr) {
    throw std::logic_error("Only a tool window is shown modally");
  }
  KeepOverMainForm(*FDialog);
  FDialog->exec();
}

void TQtFormNative::EndModal() {
  if (FDialog != nullptr) {
    FDialog->done(QDialog::Rejected);
  } else {
    Close();
  }
}

}  // namespace VOK_Qt

std::unique_ptr<TVOK_FormNative> VOK_MakeFormNative(TVOK_BorderStyle BorderStyle) {
  return std::make_unique<VOK_Qt::TQtFormNative>(BorderStyle);
}

// ---------------------------------------------------------------------------------------
// Accessors

QMainWindow* QtMainWindow(TVOK_Form& Form) { return Form.Native().Platform().Form()->MainWindow(); }

const QMainWindow* QtMainWindow(const TVOK_Form& Form) { return Form.Native().Platform().Form()->MainWindow(); }

QDialog* QtDialog(TVOK_Form& Form) { return Form.Native().Platform().Form()->Dialog(); }

const QDialog* QtDialog(const TVOK_Form& Form) { return Form.Native().Platform().Form()->Dialog(); }

bool PlacementWaitsForFrame(const TVOK_Form& Form) { return Form.Native().Platform().Form()->PlacementWaits(); }
