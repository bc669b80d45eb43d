// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_Application.h"

#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QToolTip>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/qt/VOK_Application-qt.h"

namespace VOK_Qt {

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

[[noreturn]] void ExitWithoutDisplay() {
  const std::string line =
      NoDisplayMessage(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
  std::fflush(stdout);
  std::fputs((line + "\n").c_str(), stderr);
  // At once: Qt may be half made, and nothing was shown or written that would need finishing.
  std::_Exit(1);
}

// Qt's message handler while the application is being made. Qt ends the program with a
// fatal message, and a core dump, when it can start none of the platforms asked for (an X
// server that is not there, a compositor that refuses the connection); the player says so
// in its own line and exits with status 1 instead. Every other message goes on to the
// handler that was there before, which Qt's interface keeps as a plain function.
QtMessageHandler& HandlerBeforeStartUp() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void StartUpMessageHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Type == QtFatalMsg) {
    ExitWithoutDisplay();
  }
  if (HandlerBeforeStartUp() != nullptr) {
    HandlerBeforeStartUp()(Type, Context, Message);
  } else {
    std::fputs(qPrintable(qFormatLogMessage(Type, Context, Message) + QLatin1Char('\n')), stderr);
  }
}

}  // namespace

std::optional<std::string> ChooseQtPlatform(const char* QpaPlatform, const char* WaylandDisplay,
                                            const char* X11Display) {
  if (Announced(QpaPlatform)) {
    return std::string();
  }
  if (Announced(X11Display)) {
    return Announced(WaylandDisplay) ? "xcb;wayland" : "xcb";
  }
  if (Announced(WaylandDisplay)) {
    return "wayland";
  }
  return std::nullopt;
}

std::string NoDisplayMessage(const char* QpaPlatform, const char* WaylandDisplay, const char* X11Display) {
  std::string tried;
  const auto add = [&tried](const char* Name, const char* Value) {
    if (Announced(Value)) {
      tried += (tried.empty() ? "" : " or ") + std::string(Name) + "=" + Value;
    }
  };
  if (Announced(QpaPlatform)) {
    add("QT_QPA_PLATFORM", QpaPlatform);
  } else {
    add("DISPLAY", X11Display);
    add("WAYLAND_DISPLAY", WaylandDisplay);
  }
  const std::string what = tried.empty() ? "neither is set" : "cannot open a window with " + tried;
  return "vistrel: no display: set DISPLAY or WAYLAND_DISPLAY to a running X server or Wayland compositor to show "
         "the window on (" +
         what + ")";
}

TQtApplicationNative::TQtApplicationNative(const TVOK_Application& Owner, const char* ProgramName) {
  FProgramName = ProgramName != nullptr && *ProgramName != '\0' ? ProgramName : "vistrel";
  FArgv[0] = FProgramName.data();
  // Handed to Qt as its own command-line option, which it reads before anything else.
  const std::optional<std::string> platform =
      ChooseQtPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
  if (!platform) {
    ExitWithoutDisplay();
  }
  FPlatform = *platform;
  if (!FPlatform.empty()) {
    FArgv[FArgc++] = FPlatformOption.data();
    FArgv[FArgc++] = FPlatform.data();
  }
  HandlerBeforeStartUp() = qInstallMessageHandler(StartUpMessageHandler);
  FQtApplication = std::make_unique<QApplication>(FArgc, FArgv);
  qInstallMessageHandler(HandlerBeforeStartUp());
  HandlerBeforeStartUp() = nullptr;
  FToolTipFilter = std::make_unique<TToolTipFilter>(Owner);
  FQtApplication->installEventFilter(FToolTipFilter.get());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/VistrelIcon.png")));
}

TQtApplicationNative::~TQtApplicationNative() {
  FQtApplication->removeEventFilter(FToolTipFilter.get());
  FToolTipFilter.reset();
  FQtApplication.reset();
}

std::string TQtApplicationNative::DefaultTitle() const {
  return QCoreApplication::applicationName().toStdString();
}

// Plain text: a path may hold characters that would otherwise read as markup.
void TQtApplicationNative::ShowErrorBox(const std::string& Caption, const std::string& Text) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Caption), QString::fromStdString(Text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

int TQtApplicationNative::Run() { return QApplication::exec(); }

void TQtApplicationNative::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace VOK_Qt

std::unique_ptr<TVOK_ApplicationNative> VOK_MakeApplicationNative(TVOK_Application& Owner,
                                                                  const char* ProgramName) {
  return std::make_unique<VOK_Qt::TQtApplicationNative>(Owner, ProgramName);
}
