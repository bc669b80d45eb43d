// SPDX-License-Identifier: BSD-3-Clause
#include "app/ProgramUnits.h"

#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace {

// The codec libraries, the reference-counted base, PNG support (the platform's image decoder),
// the About box and the main window have no start-up of their own.
void StartUnitsAfterUtils() {
  VOK_TheoraVideo_Initialization();
  VOK_Timer_Initialization();
  VOK_GLLoader_Initialization();
}

}  // namespace

void StartProgramUnits() {
  VOK_Utils_Initialization();
  StartUnitsAfterUtils();
}

void StartProgramUnitsFrom(const std::string& ExecutablePath) {
  VOK_Utils_InitializationFrom(ExecutablePath);
  StartUnitsAfterUtils();
}

// TimerSystem lives on until the process ends; the others have nothing to finish.
void FinishProgramUnits() {
  VOK_TheoraVideo_Finalization();
  VOK_Utils_Finalization();
}
