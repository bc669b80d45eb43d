// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The OpenGL surface's handles on Qt: a device context is an OpenGL panel's native window,
// a rendering context a QOpenGLContext made for it.

#include <QPointer>

#include <memory>
#include <vector>

#include "platform/VOK_GLSurface.h"
#include "platform/qt/VOK_PanelWindow-qt.h"

class QOpenGLContext;
class QWindow;

// The rendering contexts made for the window live as long as the panel.
struct TVOK_DeviceContext {
  QPointer<VOK_Qt::TQtPanelWindow> Window;
  int PixelFormat = 0;
  std::vector<std::unique_ptr<TVOK_RenderingContext>> Contexts;
};

struct TVOK_RenderingContext {
  std::unique_ptr<QOpenGLContext> Context;
  ~TVOK_RenderingContext();
};

// The window and the Qt context behind the handles (null for none), for the loader and the
// tests.
QWindow* QtWindow(TVOK_HDC DC);
QOpenGLContext* QtContext(TVOK_HGLRC Context);
