// SPDX-License-Identifier: BSD-3-Clause
// The program entry: unit start-up, the two windows, the message loop, unit finalisation.

#include <memory>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"

int main(int /*argc*/, char** argv) {
  StartProgramUnits();
  int exitCode = 0;
  {
    TVOK_Application application(argv[0]);
    auto mainWindow = std::make_unique<TFrmMain>();
    FrmMain = mainWindow.get();
    auto aboutBox = std::make_unique<TFrmAbout>();
    FrmAbout = aboutBox.get();
    mainWindow->Show();
    exitCode = application.Run();
    // The units finish before the windows go.
    FinishProgramUnits();
    FrmAbout = nullptr;
    aboutBox.reset();
    FrmMain = nullptr;
    mainWindow.reset();
  }
  return exitCode;
}
