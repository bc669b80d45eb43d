// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The Qt side of the class library: what each component is made of on Qt, for the Qt
// sibling's own sources and the Linux tests, which reach the widgets through it.

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_GLSurface.h"

class QAction;
class QDialog;
class QFileDialog;
class QLabel;
class QMainWindow;
class QMenu;
class QOpenGLContext;
class QProgressBar;
class QPushButton;
class QTimer;

// The native side of a component. A form owns its window; a control's widget belongs to
// its parent widget and goes with the control, unless Qt has deleted it already with its
// parent.
struct TVOK_Native {
  TVOK_Native() = default;
  virtual ~TVOK_Native();
  TVOK_Native(const TVOK_Native&) = delete;
  TVOK_Native& operator=(const TVOK_Native&) = delete;

  // A form's window, which it owns.
  std::unique_ptr<QWidget> Window;
  // The component's widget, and the one its child controls go into and its hint is set
  // on (the client area below a main window's menu bar).
  QPointer<QWidget> Widget;
  QPointer<QWidget> Client;
  // For menus, menu items, timers and dialogs.
  QPointer<QObject> Object;
  QPointer<QMenu> Menu;

  // The bounds in the parent's client area (a form's: its outer frame on the desktop).
  virtual TVOK_Rect Bounds() const;
  virtual void SetBounds(const TVOK_Rect& Bounds);
};

// The native window of an OpenGL panel. It is not a widget, so it reports clicks itself
// and asks the panel's widget for its tooltip when the mouse rests on it.
class TVOK_PanelWindow final : public QWindow {
public:
  TVOK_PanelWindow();
  // The widget whose tooltip shows over this window.
  void SetToolTipWidget(QWidget* Widget) { FToolTipWidget = Widget; }
  // Whether what is drawn into the window reaches the screen: exposed, or, before the
  // platform has sent any expose, shown in an exposed top-level.
  bool OnScreen() const;
  std::function<void()> OnClicked;
  std::function<void()> OnExposed;

protected:
  bool event(QEvent* Event) override;
  void exposeEvent(QExposeEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void ShowToolTip();

  QPointer<QWidget> FToolTipWidget;
  QTimer* FToolTipTimer = nullptr;  // a child of this window
  QPoint FToolTipPos;               // global position of the resting mouse
  bool FLeftPressed = false;
  bool FExposeReceived = false;
};

// A device context: the panel's native window, and the rendering contexts made for it,
// which live as long as the panel.
struct TVOK_DeviceContext {
  QPointer<TVOK_PanelWindow> Window;
  int PixelFormat = 0;
  std::vector<std::unique_ptr<TVOK_RenderingContext>> Contexts;
};

struct TVOK_RenderingContext {
  std::unique_ptr<QOpenGLContext> Context;
  ~TVOK_RenderingContext();
};

// The widgets and objects behind the components, for tests and the platform's own code.
QWidget* QtWidget(const TVOK_Control& Control);
QWidget* QtClientArea(const TVOK_Container& Container);
QMainWindow* QtMainWindow(const TVOK_Form& Form);  // null for a tool window
QDialog* QtDialog(const TVOK_Form& Form);          // null for a main window
QLabel* QtLabel(const TVOK_Label& Label);
QLabel* QtLabel(const TVOK_Image& Image);
QProgressBar* QtProgressBar(const TVOK_ProgressBar& Bar);
QPushButton* QtButton(const TVOK_Button& Button);
TVOK_HDC QtPanelDC(TVOK_OpenGLPanel& Panel);
QAction* QtAction(const TVOK_MenuItem& Item);
QMenu* QtMenu(const TVOK_MenuItem& Item);  // null for an item without a drop-down menu
QTimer* QtTimer(const TVOK_WindowTimer& Timer);
QFileDialog* QtFileDialog(const TVOK_OpenDialog& Dialog);
QWindow* QtWindow(TVOK_HDC DC);
QOpenGLContext* QtContext(TVOK_HGLRC Context);

// Whether a form's centring on the desktop, or its placement by a guessed outer size,
// still waits for the window manager's frame (always, where none frames the window).
bool PlacementWaitsForFrame(const TVOK_Form& Form);

// The Qt font of a layout's font: the 8-point window font for a height of -11, else the
// character height in pixels.
QFont QtFont(const TVOK_Font& Font);
