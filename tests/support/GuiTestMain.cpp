// SPDX-License-Identifier: BSD-3-Clause
// The entry of every GUI test program: the units start as in the player, one application
// object serves every test, and the units finish before it goes.
//   VISTREL_PLAYER_PATH         start as if the executable were this player (its videos
//                               folder and README beside it)
//   VISTREL_TEST_SCALE_FACTOR   run the windows at this device pixel ratio
// Under CTest the environment variable VISTREL_TEST_X_SERVER names the state folder of the
// fixture's X server (tools/setup/xvfb.sh): the tests then run on that display, whatever
// DISPLAY says. Listing the tests needs no display at all.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
          if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
          }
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

// Takes the display of the fixture's X server, and whether a window manager runs in it;
// false when the server named is not up.
bool UseFixtureXServer() {
  const char* folder = std::getenv("VISTREL_TEST_X_SERVER");
  if (folder == nullptr || *folder == '\0') {
    return true;
  }
  const std::filesystem::path state(folder);
  std::string display;
  std::ifstream(state / "display") >> display;
  if (display.empty()) {
    std::fprintf(stderr, "No X server is up in %s: run the tests through ctest, which starts it\n", folder);
    return false;
  }
  setenv("DISPLAY", display.c_str(), 1);
  std::string windowManager;
  std::ifstream(state / "window-manager") >> windowManager;
  setenv("VISTREL_TEST_WINDOW_MANAGER", windowManager.c_str(), 1);
  // Mesa's software renderer on X11, as on every machine the tests run on.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The names are all there is to list: no application object, so no display.
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  if (!UseFixtureXServer()) {
    return 1;
  }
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
