// The units start as in the program; one application object serves every test.

#include <gtest/gtest.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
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
