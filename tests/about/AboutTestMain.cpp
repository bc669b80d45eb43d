// The units start as in the program, as if the executable were the player in the build
// folder, so that the main window finds the sample video and the README copied there.

#include <gtest/gtest.h>

#include "platform/VOK_Application.h"
#include "platform/VOK_GLLoader.h"
#include "timing/VOK_Timer.h"
#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  VOK_Utils_InitializationFrom(VISTREL_PLAYER_PATH);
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
