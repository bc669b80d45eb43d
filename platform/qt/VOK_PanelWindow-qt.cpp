// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_PanelWindow-qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QRect>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace VOK_Qt {

namespace {

// How soon a tooltip comes back while another one is still up.
constexpr int kToolTipReshowDelay = 20;

}  // namespace

TQtPanelWindow::TQtPanelWindow() {
  setSurfaceType(QSurface::OpenGLSurface);
  FToolTipTimer = new QTimer(this);
  FToolTipTimer->setSingleShot(true);
  connect(FToolTipTimer, &QTimer::timeout, this, [this] { ShowToolTip(); });
}

bool TQtPanelWindow::event(QEvent* Event) {
  if (Event->type() == QEvent::Leave) {
    FToolTipTimer->stop();
  }
  return QWindow::event(Event);
}

void TQtPanelWindow::exposeEvent(QExposeEvent* Event) {
  FExposeReceived = true;
  QWindow::exposeEvent(Event);
  if (isExposed() && OnExposed) {
    OnExposed();
  }
}

bool TQtPanelWindow::OnScreen() const {
  if (isExposed() || FExposeReceived) {
    return isExposed();
  }
  const QWindow* topLevel = parent();
  while (topLevel != nullptr && topLevel->parent() != nullptr) {
    topLevel = topLevel->parent();
  }
  return isVisible() && topLevel != nullptr && topLevel->isExposed();
}

// Widgets get their tooltips from the application when the mouse rests on them; this
// window is not a widget, so it starts the same wait itself and then asks its widget.
void TQtPanelWindow::mouseMoveEvent(QMouseEvent* Event) {
  if (Event->buttons() == Qt::NoButton && FToolTipWidget) {
    FToolTipPos = Event->globalPosition().toPoint();
    const int delay = QToolTip::isVisible() ? kToolTipReshowDelay
                                            : QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    FToolTipTimer->start(delay);
  }
  QWindow::mouseMoveEvent(Event);
}

void TQtPanelWindow::ShowToolTip() {
  if (!FToolTipWidget || !isVisible()) {
    return;
  }
  QHelpEvent help(QEvent::ToolTip, FToolTipWidget->mapFromGlobal(FToolTipPos), FToolTipPos);
  QCoreApplication::sendEvent(FToolTipWidget, &help);
}

void TQtPanelWindow::mousePressEvent(QMouseEvent* Event) {
  FToolTipTimer->stop();
  if (Event->button() == Qt::LeftButton) {
    FLeftPressed = true;
  }
  QWindow::mousePressEvent(Event);
}

// A click is a left press and release both on the window, as for a widget.
void TQtPanelWindow::mouseReleaseEvent(QMouseEvent* Event) {
  QWindow::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton || !FLeftPressed) {
    return;
  }
  FLeftPressed = false;
  if (QRect(QPoint(0, 0), size()).contains(Event->position().toPoint()) && OnClicked) {
    OnClicked();
  }
}

}  // namespace VOK_Qt
