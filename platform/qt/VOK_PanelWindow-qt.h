// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native window of an OpenGL panel, which OpenGL draws into (VOK_GLSurface-qt.cpp).

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>

class QTimer;

namespace VOK_Qt {

// It is not a widget, so it reports clicks itself and asks the panel's widget for its
// tooltip when the mouse rests on it.
class TQtPanelWindow final : public QWindow {
public:
  TQtPanelWindow();
  // The widget whose tooltip shows over this window.
  void SetToolTipWidget(QWidget* Widget) { FToolTipWidget = Widget; }
  // Whether what is drawn into the window reaches the screen: exposed, or, before the
  // platform has sent any expose, shown in an exposed top-level.
  bool OnScreen() const;
  // Whether the platform has sent an expose and the window is exposed.
  bool ExposeConfirmed() const { return FExposeReceived && isExposed(); }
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

}  // namespace VOK_Qt
