// The entry of every GUI test program: the units start as in the player, one application
// object serves every test, and the units finish before it goes.
//   VISTREL_PLAYER_PATH         start as if the executable were this player (its videos
//                               folder and README beside it)
//   VISTREL_TEST_SCALE_FACTOR   run the windows at this device pixel ratio

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdlib>

#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"

namespace {

// The graphics driver is unloaded when the display connection closes, before the leak
// check at exit; its allocations would then be reported from an unknown module, which no
// suppression can name. Pinning every loaded library keeps them matched by name.
void KeepLoadedLibrariesUntilExit() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
        }
        return 0;
      },
      nullptr);
}

void StartUnits() {
#ifdef VISTREL_PLAYER_PATH
  StartProgramUnitsFrom(VISTREL_PLAYER_PATH);
#else
  StartProgramUnits();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef VISTREL_TEST_SCALE_FACTOR
  // Qt reads the scale when its application object starts.
  setenv("QT_SCALE_FACTOR", VISTREL_TEST_SCALE_FACTOR, 1);
#endif
  StartUnits();
  int result = 0;
  {
    TVOK_Application application(argv[0]);
    result = RUN_ALL_TESTS();
    KeepLoadedLibrariesUntilExit();
    FinishProgramUnits();
  }
  return result;
}
