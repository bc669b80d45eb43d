// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_Application.h"

#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QToolTip>
#include <QWidget>

#include <cstdlib>

#include "platform/qt/VOK_Application-qt.h"

namespace {

// Shows a widget's tooltip for the application's hint hide pause. A widget without a
// tooltip of its own lets the request go on to its parent, so a window's tooltip shows
// over every child that has none.
class TToolTipFilter final : public QObject {
public:
  explicit TToolTipFilter(const TVOK_Application& Owner) : FOwner(Owner) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::ToolTip || !Watched->isWidgetType()) {
      return false;
    }
    auto* widget = static_cast<QWidget*>(Watched);
    if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0) {
      return false;
    }
    const auto* help = static_cast<QHelpEvent*>(Event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), FOwner.HintHidePause());
    Event->accept();
    return true;
  }

private:
  const TVOK_Application& FOwner;
};

bool Announced(const char* Value) { return Value != nullptr && *Value != '\0'; }

}  // namespace

std::string ChooseQtPlatform(const char* QpaPlatform, const char* WaylandDisplay, const char* X11Display) {
  if (Announced(QpaPlatform)) {
    return {};
  }
  if (Announced(X11Display)) {
    return Announced(WaylandDisplay) ? "xcb;wayland" : "xcb";
  }
  return Announced(WaylandDisplay) ? "wayland" : "";
}

TVOK_Application::TVOK_Application(const char* ProgramName) : FNative(std::make_unique<TNative>()) {
  TNative& native = *FNative;
  native.ProgramName = ProgramName != nullptr && *ProgramName != '\0' ? ProgramName : "vistrel";
  native.Argv[0] = native.ProgramName.data();
  // Handed to Qt as its own command-line option, which it reads before anything else.
  native.Platform =
      ChooseQtPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
  if (!native.Platform.empty()) {
    native.Argv[native.Argc++] = native.PlatformOption.data();
    native.Argv[native.Argc++] = native.Platform.data();
  }
  native.QtApplication = std::make_unique<QApplication>(native.Argc, native.Argv);
  FTitle = QCoreApplication::applicationName().toStdString();
  native.ToolTipFilter = std::make_unique<TToolTipFilter>(*this);
  native.QtApplication->installEventFilter(native.ToolTipFilter.get());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/VistrelIcon.png")));
  Application = this;
}

TVOK_Application::~TVOK_Application() {
  Application = nullptr;
  FNative->QtApplication->removeEventFilter(FNative->ToolTipFilter.get());
  FNative->ToolTipFilter.reset();
  FNative->QtApplication.reset();
}

// Plain text: a path may hold characters that would otherwise read as markup.
void TVOK_Application::ShowErrorBox(const std::string& Text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(FTitle), QString::fromStdString(Text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

int TVOK_Application::Run() { return QApplication::exec(); }

void TVOK_Application::ProcessMessages() { QCoreApplication::processEvents(); }
