// SPDX-License-Identifier: BSD-3-Clause
// The program entry: unit start-up, the two windows, the message loop, unit finalisation.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"

namespace {

// The two windows and the message loop; the units finish before the windows go.
int RunWindows(TVOK_Application& Application) {
  auto mainWindow = std::make_unique<TFrmMain>();
  FrmMain = mainWindow.get();
  auto aboutBox = std::make_unique<TFrmAbout>();
  FrmAbout = aboutBox.get();
  mainWindow->Show();
  const int exitCode = Application.Run();
  FinishProgramUnits();
  FrmAbout = nullptr;
  aboutBox.reset();
  FrmMain = nullptr;
  mainWindow.reset();
  return exitCode;
}

}  // namespace

// A window the system will not make ends the program with status 1, said in the standard
// error report, rather than leaving it running with no window to close; the units then
// finish once the windows and the application are gone.
int main(int /*argc*/, char** argv) {
  StartProgramUnits();
  try {
    TVOK_Application application(argv[0]);
    try {
      return RunWindows(application);
    } catch (const std::exception& Error) {
      FrmAbout = nullptr;
      FrmMain = nullptr;
      application.ShowException(Error);
    }
  } catch (const std::exception& Error) {
    // No application to report through: the system refused its window.
    std::fputs((std::string(argv[0]) + ": " + Error.what() + "\n").c_str(), stderr);
  }
  FinishProgramUnits();
  return 1;
}
