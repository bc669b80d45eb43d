// SPDX-License-Identifier: BSD-3-Clause
// The entry of every GUI test program: the units start as in the player, one application
// object serves every test, and the units finish before it goes.
//   VISTREL_PLAYER_PATH         start as if the executable were this player (its videos
//                               folder and README beside it)
//   VISTREL_TEST_SCALE_FACTOR   run the windows at this device pixel ratio
// Under CTest the environment variable VISTREL_TEST_X_SERVER names the state folder of the
// fixture's X server (tools/setup/xvfb.sh): the tests then run on that display, whatever
// DISPLAY says. VISTREL_TEST_COMPOSITOR names instead the state folder of a weston
// fixture (tools/setup/weston.sh): the tests then run on that compositor, as native
// Wayland windows when it has no XWayland, else on the platform the player chooses itself.
// A fixture's server that has ended since it started (a crash during an earlier test) fails
// the test at once, saying so, rather than leaving it to lose its display.
// Listing the tests needs no display at all.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <langinfo.h>
#include <link.h>
#include <strings.h>
#include <sys/types.h>

#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "app/ProgramUnits.h"
#include "platform/VOK_Application.h"

namespace VOK_Tests {
namespace {

// The graphics driver is unloaded when the display connection closes, before the leak
// check at exit; its allocations would then be reported from an unknown module, which no
// suppression can name. Pinning every loaded library keeps them matched by name.
void KeepLoadedLibrariesUntilExit() {
  dl_iterate_phdr(
      [](dl_phdr_info* Info, std::size_t, void*) {
        if (Info->dlpi_name != nullptr && Info->dlpi_name[0] != '\0') {
          if (void* handle = dlopen(Info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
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

// One word from a file of a fixture's state folder; empty when there is none.
std::string StateFile(const std::filesystem::path& State, const char* Name) {
  std::string value;
  std::ifstream(State / Name) >> value;
  return value;
}

// Whether a process runs: it exists and has not ended as a zombie that nothing reaped yet
// (its parent gone, where the machine's first process reaps nothing, as in some containers).
bool Runs(pid_t Process) {
  std::string stat;
  std::getline(std::ifstream("/proc/" + std::to_string(Process) + "/stat"), stat);
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) {
    return false;
  }
  const char state = stat[nameEnd + 2];
  return state != 'Z' && state != 'X';
}

// Whether every process the fixture recorded in its state folder (NAME.pid) still runs;
// where one has ended, a server that crashed during an earlier test, it says so.
bool FixtureRuns(const std::filesystem::path& State, std::initializer_list<const char*> Names) {
  for (const char* name : Names) {
    pid_t pid = 0;
    if (!(std::ifstream(State / (std::string(name) + ".pid")) >> pid) || pid <= 0) {
      continue;
    }
    if (!Runs(pid)) {
      std::fprintf(stderr,
                   "The fixture's %s (process %d) has ended: it crashed or was killed during an earlier test. "
                   "Its log is in %s\n",
                   name, static_cast<int>(pid), State.c_str());
      return false;
    }
  }
  return true;
}

// Takes the display of the fixture's X server, and whether a window manager runs in it;
// false when the server named is not up.
bool UseFixtureXServer() {
  const char* folder = std::getenv("VISTREL_TEST_X_SERVER");
  if (folder == nullptr || *folder == '\0') {
    return true;
  }
  const std::filesystem::path state(folder);
  const std::string display = StateFile(state, "display");
  if (display.empty()) {
    std::fprintf(stderr, "No X server is up in %s: run the tests through ctest, which starts it\n", folder);
    return false;
  }
  if (!FixtureRuns(state, {"xvfb", "wm"})) {
    return false;
  }
  setenv("DISPLAY", display.c_str(), 1);
  setenv("VISTREL_TEST_WINDOW_MANAGER", StateFile(state, "window-manager").c_str(), 1);
  // Mesa's software renderer on X11, as on every machine the tests run on.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return true;
}

bool IsUtf8(const char* Codeset) { return strcasecmp(Codeset, "UTF-8") == 0 || strcasecmp(Codeset, "utf8") == 0; }

// Qt runs on a UTF-8 character type: where the environment gives none (cron, containers
// without a locale), it switches to "C.UTF-8" itself and warns about the environment, a
// warning the fatal warnings would take for one about the player. The tests make that
// switch before Qt starts, so that the player runs as it runs for that user, and every
// other warning still ends the test.
void TakeUtf8CharacterType() {
  const bool utf8 = std::setlocale(LC_ALL, "") != nullptr && IsUtf8(nl_langinfo(CODESET));
  std::setlocale(LC_ALL, "C");
  if (!utf8) {
    setenv("LC_ALL", "C.UTF-8", 1);
  }
}

// Takes the compositor of the fixture; false when the one named is not up.
bool UseFixtureCompositor(const char* Folder) {
  const std::filesystem::path state(Folder);
  const std::string socket = StateFile(state, "wayland-display");
  if (socket.empty()) {
    std::fprintf(stderr, "No compositor is up in %s: run the tests through ctest, which starts it\n", Folder);
    return false;
  }
  if (!FixtureRuns(state, {"weston", "x-client"})) {
    return false;
  }
  setenv("XDG_RUNTIME_DIR", StateFile(state, "runtime-dir").c_str(), 1);
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  const std::string display = StateFile(state, "display");
  if (display.empty()) {
    unsetenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", "wayland", 1);
  } else {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
  }
  // The compositor draws the frames: no window manager's frame to wait for.
  unsetenv("VISTREL_TEST_WINDOW_MANAGER");
  // The player is to run there without a word from Qt: a warning ends the test.
  TakeUtf8CharacterType();
  setenv("QT_FATAL_WARNINGS", "1", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  return true;
}

}  // namespace
}  // namespace VOK_Tests

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The names are all there is to list: no application object, so no display.
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  const char* compositor = std::getenv("VISTREL_TEST_COMPOSITOR");
  if (compositor != nullptr && *compositor != '\0' ? !VOK_Tests::UseFixtureCompositor(compositor)
                                                   : !VOK_Tests::UseFixtureXServer()) {
    return 1;
  }
#ifdef VISTREL_TEST_SCALE_FACTOR
  // Qt reads the scale when its application object starts.
  setenv("QT_SCALE_FACTOR", VISTREL_TEST_SCALE_FACTOR, 1);
#endif
  VOK_Tests::StartUnits();
  int result = 0;
  {
    TVOK_Application application(argv[0]);
    result = RUN_ALL_TESTS();
    VOK_Tests::KeepLoadedLibrariesUntilExit();
    FinishProgramUnits();
  }
  return result;
}
