// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_OpenGLPanel-qt.h"

#include <QPalette>

#include <memory>

#include "platform/qt/VOK_GLSurface-qt.h"
#include "platform/qt/VOK_Native-qt.h"

namespace VOK_Qt {

namespace {

// The panel's native window in a container widget, and the window's device context with
// the rendering contexts made for it.
class TQtOpenGLPanelNative final : public TQtControl<TVOK_OpenGLPanelNative> {
public:
  explicit TQtOpenGLPanelNative(QWidget& Parent)
      : TQtOpenGLPanelNative(Parent, std::make_unique<VOK_Qt::TQtPanelWindow>()) {}

  ~TQtOpenGLPanelNative() override {
    // The contexts go before their surface.
    FDC.Contexts.clear();
    if (FWindow) {
      FWindow->OnClicked = nullptr;
      FWindow->OnExposed = nullptr;
    }
  }

  TVOK_DeviceContext* PanelDC() override { return &FDC; }

  TVOK_Size ClientSize() const override { return FWidget.ClientSize(); }

  // The container passes its size on to the window only once it is shown, and a window
  // made before that is 160 x 160. Mesa's software renderer reads the window's size when
  // the viewport is set, which happens at every resize of the panel: a window still at
  // its first size there made the frames after the showing draw into a 160 x 160 corner
  // until some later resize came. So the window follows the panel's size at once.
  void SetBounds(const TVOK_Rect& Bounds) override {
    TQtControl::SetBounds(Bounds);
    if (FWindow) {
      FWindow->resize(Widget()->size());
    }
  }

  TVOK_Size PixelSize() const override {
    const QWidget& widget = *Widget();
    return {qRound(widget.width() * widget.devicePixelRatioF()),
            qRound(widget.height() * widget.devicePixelRatioF())};
  }

  // A minimised window may still be mapped and exposed where no window manager takes it
  // off the screen (a bare X server), but nobody sees it.
  bool OnScreen() const override {
    const QWidget& widget = *Widget();
    return FDC.Window && FDC.Window->OnScreen() && widget.isVisible() && !widget.window()->isMinimized();
  }

  bool ShownSettled() const override { return OnScreen() && FDC.Window->ExposeConfirmed(); }

private:
  // The container takes the window over.
  TQtOpenGLPanelNative(QWidget& Parent, std::unique_ptr<TQtPanelWindow> Window)
      : TQtControl(QWidget::createWindowContainer(Window.get(), &Parent)), FWindow(Window.release()) {
    Widget()->setAutoFillBackground(true);
    QPalette black = Widget()->palette();
    black.setColor(QPalette::Window, Qt::black);
    Widget()->setPalette(black);
    FWindow->SetToolTipWidget(Widget());
    FDC.Window = FWindow;
    FWindow->OnClicked = [this] { VOK_Qt::ReportClick(*this); };
    FWindow->OnExposed = [this] {
      if (TVOK_OpenGLPanel* panel = BoundPanel()) {
        VOK_Qt::RunHandler(panel->OnPaint, panel);
      }
    };
    Widget()->show();
  }

  QPointer<TQtPanelWindow> FWindow;  // owned by the container
  TVOK_DeviceContext FDC;
};

}  // namespace

}  // namespace VOK_Qt

std::unique_ptr<TVOK_OpenGLPanelNative> VOK_MakeOpenGLPanelNative(TVOK_Container& Parent) {
  return std::make_unique<VOK_Qt::TQtOpenGLPanelNative>(VOK_Qt::ParentClient(Parent));
}

TVOK_HDC QtPanelDC(TVOK_OpenGLPanel& Panel) { return Panel.Native().Platform().PanelDC(); }
