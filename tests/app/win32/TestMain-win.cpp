// SPDX-License-Identifier: BSD-3-Clause
// The entry of the Windows GUI test programs: the units start as in the player, one
// application object serves every test, and the units finish before it goes.
//   VISTREL_PLAYER_PATH   start as if the executable were this player (its videos folder
//                         and README beside it)
// Listing the tests makes no window.

#include <gtest/gtest.h>

#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
#ifdef VISTREL_PLAYER_PATH
  StartProgramUnitsFrom(VISTREL_PLAYER_PATH);
#else
  StartProgramUnits();
#endif
  int result = 0;
  {
    TVOK_Application application(argv[0]);
    result = RUN_ALL_TESTS();
    FinishProgramUnits();
  }
  return result;
}
