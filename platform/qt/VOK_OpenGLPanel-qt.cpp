// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_OpenGLPanel-qt.h"

#include <QPalette>

#include <memory>

#include "platform/qt/VOK_Controls-qt.h"
#include "platform/qt/VOK_GLSurface-qt.h"

namespace {

// The panel's native window in a container widget, and the window's device context with
// the rendering contexts made for it.
class TQtOpenGLPanelNative final : public TQtPanelNative {
public:
  explicit TQtOpenGLPanelNative(QWidget& Parent) : TQtPanelNative(nullptr) {
    auto window = std::make_unique<TVOK_PanelWindow>();
    FWindow = window.get();
    // The container takes the window over.
    Widget = QWidget::createWindowContainer(window.release(), &Parent);
    Client = Widget;
    Widget->setAutoFillBackground(true);
    QPalette black = Widget->palette();
    black.setColor(QPalette::Window, Qt::black);
    Widget->setPalette(black);
    FWindow->SetToolTipWidget(Widget);
    DC.Window = FWindow;
  }

  ~TQtOpenGLPanelNative() override {
    // The contexts go before their surface.
    DC.Contexts.clear();
    if (FWindow) {
      FWindow->OnClicked = nullptr;
      FWindow->OnExposed = nullptr;
    }
  }

  void ReportEvents(TVOK_OpenGLPanel& Panel) {
    FWindow->OnClicked = [&Panel] { RunHandler(Panel.OnClick, &Panel); };
    FWindow->OnExposed = [&Panel] { RunHandler(Panel.OnPaint, &Panel); };
  }

  // The container passes its size on to the window only once it is shown, and a window
  // made before that is 160 x 160. Mesa's software renderer reads the window's size when
  // the viewport is set, which happens at every resize of the panel: a window still at
  // its first size there made the frames after the showing draw into a 160 x 160 corner
  // until some later resize came. So the window follows the panel's size at once.
  void SetBounds(const TVOK_Rect& Bounds) override {
    TQtPanelNative::SetBounds(Bounds);
    if (FWindow) {
      FWindow->resize(Widget->size());
    }
  }

  TVOK_DeviceContext DC;

private:
  QPointer<TVOK_PanelWindow> FWindow;  // owned by the container
};

TQtOpenGLPanelNative& PanelNative(const TVOK_OpenGLPanel& Panel) {
  return dynamic_cast<TQtOpenGLPanelNative&>(Panel.Native());
}

}  // namespace

TVOK_OpenGLPanel::TVOK_OpenGLPanel(TVOK_Container& Parent)
    : TVOK_Container(std::make_unique<TQtOpenGLPanelNative>(ParentClient(Parent))) {
  TQtOpenGLPanelNative& native = PanelNative(*this);
  native.ReportEvents(*this);
  native.Widget->show();
}

int TVOK_OpenGLPanel::PixelWidth() const {
  const QWidget& widget = *PanelNative(*this).Widget;
  return qRound(widget.width() * widget.devicePixelRatioF());
}

int TVOK_OpenGLPanel::PixelHeight() const {
  const QWidget& widget = *PanelNative(*this).Widget;
  return qRound(widget.height() * widget.devicePixelRatioF());
}

// A minimised window may still be mapped and exposed where no window manager takes it off
// the screen (a bare X server), but nobody sees it.
bool TVOK_OpenGLPanel::OnScreen() const {
  const TQtOpenGLPanelNative& native = PanelNative(*this);
  const QWidget& widget = *native.Widget;
  return native.DC.Window && native.DC.Window->OnScreen() && widget.isVisible() && !widget.window()->isMinimized();
}

bool TVOK_OpenGLPanel::ShownSettled() const {
  const TQtOpenGLPanelNative& native = PanelNative(*this);
  return OnScreen() && native.DC.Window->ExposeConfirmed();
}

TVOK_HDC QtPanelDC(TVOK_OpenGLPanel& Panel) { return &PanelNative(Panel).DC; }
