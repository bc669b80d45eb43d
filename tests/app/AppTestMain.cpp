// The units start as in the program; one application object serves every test.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

namespace {

// The OpenGL driver is unloaded when the X connection closes, before the leak check at
// exit; kept mapped, the driver's own allocations keep their names and the suppressions
// for system libraries apply to them.
void KeepOpenGLDriverMapped() {
  for (const char* library : {"libGLX_mesa.so.0", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    if (dlopen(library, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL) != nullptr) continue;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  KeepOpenGLDriverMapped();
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
