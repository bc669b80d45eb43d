// The program entry: unit start-up, the two windows, the message loop, unit finalisation.

#include <QApplication>
#include <QIcon>

#include <memory>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace {

void StartUnits() {
  VOK_Utils_Initialization();
  VOK_TheoraVideo_Initialization();
  VOK_Timer_Initialization();
  VOK_GLLoader_Initialization();
}

// In the reverse order; the windows still exist and go afterwards.
void FinishUnits() {
  VOK_TheoraVideo_Finalization();
  VOK_Utils_Finalization();
}

}  // namespace

int main(int /*argc*/, char** argv) {
  StartUnits();
  int exitCode = 0;
  {
    TVOK_Application application(argv[0]);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/VistrelIcon.png")));
    auto mainWindow = std::make_unique<TFrmMain>();
    FrmMain = mainWindow.get();
    auto aboutBox = std::make_unique<TFrmAbout>();
    FrmAbout = aboutBox.get();
    mainWindow->show();
    exitCode = application.Run();
    FinishUnits();
    FrmAbout = nullptr;
    aboutBox.reset();
    FrmMain = nullptr;
    mainWindow.reset();
  }
  return exitCode;
}
