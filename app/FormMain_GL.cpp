// SPDX-License-Identifier: BSD-3-Clause
// The OpenGL presentation: the panel's surface and context, the fixed drawing state, the
// projection that follows the panel, the frame texture and the textured quad.

#include "app/FormMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QRect>
#include <QStyle>
#include <QSurfaceFormat>
#include <QTimer>
#include <QToolTip>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"

namespace {

// GL_ALL_ATTRIB_BITS as OpenGL 1.1 defines it: every attribute group of that version.
constexpr GLbitfield kAllAttribBits = 0x000FFFFF;
constexpr int kBlankTextureSize = 32;
// How soon a tooltip comes back while another one is still up.
constexpr int kToolTipReshowDelay = 20;

const TVOK_QuadTexCoords kNormalTexCoords{{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
// Each corner takes the coordinates of the next corner of the normal fill.
const TVOK_QuadTexCoords kTurnedTexCoords{{{1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 0.0F}}};

}  // namespace

// ---------------------------------------------------------------------------------------
// The panel's window

TOGLPanelWindow::TOGLPanelWindow() {
  setSurfaceType(QSurface::OpenGLSurface);
  FToolTipTimer = new QTimer(this);
  FToolTipTimer->setSingleShot(true);
  connect(FToolTipTimer, &QTimer::timeout, this, &TOGLPanelWindow::ShowToolTip);
}

bool TOGLPanelWindow::event(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    FToolTipTimer->stop();
  }
  return QWindow::event(event);
}

void TOGLPanelWindow::exposeEvent(QExposeEvent* event) {
  QWindow::exposeEvent(event);
  if (isExposed()) {
    emit Exposed();
  }
}

// Widgets get their tooltips from the application when the mouse rests on them; this
// window is not a widget, so it starts the same wait itself and then asks its widget.
void TOGLPanelWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton && FToolTipWidget != nullptr) {
    FToolTipPos = event->globalPosition().toPoint();
    const int delay = QToolTip::isVisible() ? kToolTipReshowDelay
                                            : QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    FToolTipTimer->start(delay);
  }
  QWindow::mouseMoveEvent(event);
}

void TOGLPanelWindow::ShowToolTip() {
  if (FToolTipWidget == nullptr || !isVisible()) {
    return;
  }
  QHelpEvent help(QEvent::ToolTip, FToolTipWidget->mapFromGlobal(FToolTipPos), FToolTipPos);
  QCoreApplication::sendEvent(FToolTipWidget, &help);
}

void TOGLPanelWindow::mousePressEvent(QMouseEvent* event) {
  FToolTipTimer->stop();
  if (event->button() == Qt::LeftButton) {
    FLeftPressed = true;
  }
  QWindow::mousePressEvent(event);
}

// A click is a left press and release both on the window, as for a widget.
void TOGLPanelWindow::mouseReleaseEvent(QMouseEvent* event) {
  QWindow::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !FLeftPressed) {
    return;
  }
  FLeftPressed = false;
  if (QRect(QPoint(0, 0), size()).contains(event->position().toPoint())) {
    emit Clicked();
  }
}

// ---------------------------------------------------------------------------------------
// Surface and context

// Double-buffered RGBA with a stencil buffer and no depth buffer, on a compatibility
// profile so that the fixed-function calls work.
void TFrmMain::SetupPixelFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(1, 1);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(0);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(8);
  FPanelDC->setFormat(format);
  FPanelDC->create();
}

void TFrmMain::CreateRenderContext() {
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(FPanelDC->requestedFormat());
  // A context that cannot be created counts as none; the loader refuses it.
  if (context->create()) {
    FRenderContext = std::move(context);
  }
  MakeGLContextCurrent(FPanelDC, FRenderContext.get(), true);
}

void TFrmMain::KeepContextCurrent() {
  if (QOpenGLContext::currentContext() != FRenderContext.get()) {
    FRenderContext->makeCurrent(FPanelDC);
  }
}

int TFrmMain::PanelPixelWidth() const { return qRound(FOGLPanel->width() * FOGLPanel->devicePixelRatioF()); }

int TFrmMain::PanelPixelHeight() const { return qRound(FOGLPanel->height() * FOGLPanel->devicePixelRatioF()); }

// ---------------------------------------------------------------------------------------
// Drawing state and projection

void TFrmMain::SetFixedState() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glEnable(GL_TEXTURE_2D);
  gl.glShadeModel(GL_SMOOTH);
  gl.glClearDepth(1.0);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glDepthFunc(GL_LESS);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.glColor4f(1.0F, 1.0F, 1.0F, 1.0F);
}

void TFrmMain::SetupProjection() {
  if (!FGLReady) {
    return;
  }
  KeepContextCurrent();
  const TVOK_GLEntryPoints& gl = GL();
  const int width = PanelPixelWidth();
  const int height = PanelPixelHeight();
  gl.glViewport(0, 0, width, height);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  // With floating-point exceptions masked a panel of height 0 gives an infinite or NaN
  // ratio, which raises nothing.
  const double aspect = static_cast<double>(static_cast<long double>(width) / static_cast<long double>(height));
  gl.gluPerspective(45.0, aspect, 1.0, 4000.0);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  const auto w = static_cast<GLfloat>(width);
  const auto h = static_cast<GLfloat>(height);
  SetVertex(0, 0.0F, 0.0F, 0.0F);
  SetVertex(1, w, 0.0F, 0.0F);
  SetVertex(2, w, h, 0.0F);
  SetVertex(3, 0.0F, h, 0.0F);
}

void TFrmMain::CreateVideoTexture() {
  const TVOK_GLEntryPoints& gl = GL();
  // Rows go to OpenGL tightly packed, straight from a video's RGB buffer.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glGenTextures(1, &FVideoTexture);
  gl.glBindTexture(GL_TEXTURE_2D, FVideoTexture);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  const std::vector<std::uint8_t> black(kBlankTextureSize * kBlankTextureSize * 3, 0);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kBlankTextureSize, kBlankTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
                  black.data());
}

// Asked once: the limit does not change while the context lives.
void TFrmMain::QueryMaxTextureSize() { GL().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &FMaxTextureSize); }

// ---------------------------------------------------------------------------------------
// Each tick

void TFrmMain::ClearFrame() {
  TimerSystem->Update();
  const TVOK_GLEntryPoints& gl = GL();
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.glLoadIdentity();
}

// A window that is not on screen has nothing to show yet; the next tick draws again.
void TFrmMain::PresentFrame() {
  if (FPanelDC->isExposed()) {
    FRenderContext->swapBuffers(FPanelDC);
  }
}

void TFrmMain::Begin2D() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glDisable(GL_DEPTH_TEST);
  gl.glPushAttrib(kAllAttribBits);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glPushMatrix();
  gl.glLoadIdentity();
  gl.glOrtho(0.0, PanelPixelWidth(), 0.0, PanelPixelHeight(), -1.0, 1.0);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glPushMatrix();
  gl.glLoadIdentity();
}

void TFrmMain::DrawQuad() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.glVertexPointer(3, GL_FLOAT, 0, FQuadVertices.data());
  gl.glTexCoordPointer(2, GL_FLOAT, 0, FQuadTexCoords.data());
  gl.glDrawArrays(GL_QUADS, 0, 4);
  gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.glDisableClientState(GL_VERTEX_ARRAY);
}

void TFrmMain::End2D() {
  const TVOK_GLEntryPoints& gl = GL();
  gl.glPopMatrix();
  gl.glMatrixMode(GL_PROJECTION);
  gl.glPopMatrix();
  gl.glPopAttrib();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glEnable(GL_DEPTH_TEST);
}

// With the render loop stopped nothing else paints the panel, which then shows black.
void TFrmMain::PaintStoppedPanel() {
  if (!FGLReady || FRenderTimer->isActive()) {
    return;
  }
  KeepContextCurrent();
  GL().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PresentFrame();
}

// ---------------------------------------------------------------------------------------
// The quad's arrays

void TFrmMain::SetVertex(int Vertex, GLfloat X, GLfloat Y, GLfloat Z) { FQuadVertices.at(Vertex) = {X, Y, Z}; }

void TFrmMain::SetTexCoord(int Entry, GLfloat S, GLfloat T) { FQuadTexCoords.at(Entry) = {S, T}; }

void TFrmMain::SetTexCoords(bool Turned) {
  const TVOK_QuadTexCoords& fill = Turned ? kTurnedTexCoords : kNormalTexCoords;
  for (int entry = 0; entry < 4; ++entry) {
    SetTexCoord(entry, fill.at(entry).S, fill.at(entry).T);
  }
}
