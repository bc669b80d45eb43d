// SPDX-License-Identifier: BSD-3-Clause
#include "platform/VOK_Application.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QToolTip>
#include <QWidget>

#include <utility>

// Wraps QApplication in one object that holds the title, the tooltip pause and the error report.
// The constructor creates the QApplication, installs the tooltip filter on it and only then sets
// this pointer; the destructor clears the pointer first, so it is null outside that span. Errors
// pass from ShowException through ShowErrorMessage to the installed reporter, or to a message box
// when there is none.
TVOK_Application* Application = nullptr;

// Shows a widget's tooltip for the application's hint hide pause. A widget without a
// tooltip of its own lets the request go on to its parent, so a window's tooltip shows
// over every child that has none.
class TVOK_Application::TToolTipFilter final : public QObject {
public:
  explicit TToolTipFilter(const TVOK_Application& Owner) : FOwner(Owner) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) {
      return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // A duration of 0 or more was set on the widget itself and is left to Qt; the default of -1
    // takes the application's pause.
    if (widget->toolTip().isEmpty() || widget->toolTipDuration() >= 0) {
      return false;
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), FOwner.HintHidePause());
    event->accept();
    return true;
  }

private:
  const TVOK_Application& FOwner;
};

TVOK_Application::TVOK_Application(const char* ProgramName)
    : FProgramName(ProgramName != nullptr && *ProgramName != '\0' ? ProgramName : "vistrel") {
  // QApplication keeps referring to argc and argv for its whole life, so FProgramName must not
  // change while it exists.
  FArgv[0] = FProgramName.data();
  FQtApplication = std::make_unique<QApplication>(FArgc, FArgv);
  FTitle = QCoreApplication::applicationName().toStdString();
  FToolTipFilter = std::make_unique<TToolTipFilter>(*this);
  FQtApplication->installEventFilter(FToolTipFilter.get());
  Application = this;
}

TVOK_Application::~TVOK_Application() {
  Application = nullptr;
  // The filter is taken off while both objects still exist, and QApplication goes last.
  FQtApplication->removeEventFilter(FToolTipFilter.get());
  FToolTipFilter.reset();
  FQtApplication.reset();
}

void TVOK_Application::SetTitle(const std::string& Title) { FTitle = Title; }

void TVOK_Application::SetHintHidePause(int Milliseconds) { FHintHidePause = Milliseconds; }

void TVOK_Application::ShowException(const std::exception& Error) { ShowErrorMessage(Error.what()); }

void TVOK_Application::ShowErrorMessage(const std::string& Message) {
  const std::string text = ErrorReportText(Message);
  if (FErrorReporter) {
    FErrorReporter(FTitle, text);
    return;
  }
  // Plain text: a path may hold characters that would otherwise read as markup.
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(FTitle), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

TVOK_Application::TErrorReporter TVOK_Application::SetErrorReporter(TErrorReporter Reporter) {
  return std::exchange(FErrorReporter, std::move(Reporter));
}

int TVOK_Application::Run() { return QApplication::exec(); }

std::string ErrorReportText(const std::string& Message) {
  // The unsigned comparison makes a UTF-8 byte of 0x80 or more sort after the full stop too.
  // "failed" becomes "failed.", while "done." and "(code 5)" stay as they are.
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.')) {
    return Message + ".";
  }
  return Message;
}
