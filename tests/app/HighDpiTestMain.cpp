// The same windows at a device pixel ratio of 2: Qt scales the window and its layout,
// while the panel's OpenGL works in device pixels.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt reads the scale when its application object starts.
  setenv("QT_SCALE_FACTOR", "2", 1);
  // See AppTestMain.cpp: the driver stays mapped for the leak check.
  for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
  VOK_Utils_Initialization();
  VOK_TheoraVideo_Initialization();
  VOK_Timer_Initialization();
  VOK_GLLoader_Initialization();
  int result = 0;
  {
    TVOK_Application application(argv[0]);
    result = RUN_ALL_TESTS();
    VOK_TheoraVideo_Finalization();
    VOK_Utils_Finalization();
  }
  return result;
}
