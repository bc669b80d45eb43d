#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Windows stage of ./test: builds the Windows tree and its packages (build.sh, then
# package.sh) and runs its tests under Wine.
#   tools/windows/test.sh [WINDOWS_BUILD [LINUX_BUILD]]   (default build-windows, build)
# Every core test program (DIR/core-tests.txt: the core, timing, path, colour, hostile-file
# and fuzz-replay tests and the Windows platform tests) runs under Wine in the tree's own
# prefix, headless. The GUI test programs (DIR/gui-tests.txt) then run one at a time in a
# prefix of their own, on a private Xvfb with openbox that this script starts and stops,
# on the installed Wine with its X11 driver mended (tools/windows/wine-x11-driver.sh,
# built once into DIR/wine-x11): Debian 12's driver shows no OpenGL child window's frame on
# the screen, the player's panel among them. Where there is nothing to mend, or with
# VISTREL_WINE_X11_DRIVER=system, they run on the installed Wine and skip reading the
# panel from the screen; a mended driver that fails to build fails the stage. The programs
# the build files mark HIGH_DPI (DIR/dpi-tests.txt: the class library's tests) run once
# more in a prefix set to 144 dots per inch.
# Then the Windows probe is compared with the Linux one, whose tree is built here if it is
# missing, and the installer is tested (tools/windows/test-installer.sh). Any failure
# fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/deps.sh
windows=${1:-build-windows}
linux=${2:-build}

tools/windows/build.sh "$windows"
tools/windows/package.sh "$windows"
windows=$(cd "$windows" && pwd)

if [ ! -f "$linux/build.ninja" ]; then
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_WERROR=ON >/dev/null
fi
cmake --build "$linux" -j "${VISTREL_JOBS:-$(vistrel_jobs)}" --target vistrel-probe vistrel-mkogv >/dev/null

failed=()
passed=0
while read -r program; do
  [ -n "$program" ] || continue
  name=$(basename "$program" .exe)
  echo "wine: $name"
  # A bounded run: a test that hangs under Wine fails instead of stopping ./test.
  if timeout 1200 tools/windows/wine.sh "$windows/wine" "$program" --gtest_brief=1; then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
done <"$windows/core-tests.txt"
((passed + ${#failed[@]} > 0)) || { echo "no Windows test programs in $windows/core-tests.txt"; exit 1; }

# The GUI programs share one X server and its keyboard focus: one at a time. Without a
# window manager Wine waits on every window it destroys for one to withdraw it.
if [ -s "$windows/gui-tests.txt" ]; then
  if [ "${VISTREL_WINE_X11_DRIVER:-}" = system ]; then
    echo "wine (GUI): the installed X11 driver, as VISTREL_WINE_X11_DRIVER=system asks; the panel is not read from the screen"
  else
    status=0
    tools/windows/wine-x11-driver.sh "$windows" >/dev/null || status=$?
    if ((status == 3)); then
      echo "wine (GUI): the installed X11 driver, there being none to mend; the panel is not read from the screen"
    elif ((status != 0)); then
      failed+=("mended X11 driver")
    fi
  fi
  source tools/setup/xvfb.sh
  x_server=$windows/Testing/x-server
  gui_prefix=$windows/wine-gui
  stop_gui() {
    # Wine's server for the prefix ends a moment after its last program; the X server after it.
    WINEPREFIX=$gui_prefix timeout 60 wineserver --wait 2>/dev/null || true
    vistrel_xvfb_stop "$x_server"
    vistrel_xvfb_stop "$windows/Testing/x-server-small"
  }
  trap stop_gui EXIT
  vistrel_xvfb_start "$x_server" --window-manager openbox
  gui_display=$DISPLAY
  unset DISPLAY
  while read -r program; do
    [ -n "$program" ] || continue
    name=$(basename "$program" .exe)
    echo "wine (GUI): $name"
    if VISTREL_WINE_DISPLAY=$gui_display timeout 1200 tools/windows/wine.sh "$gui_prefix" "$program" --gtest_brief=1 \
      --gtest_filter="-SmallScreen*"; then
      passed=$((passed + 1))
    else
      failed+=("$name")
    fi
  done <"$windows/gui-tests.txt"
  # The windows larger than the screen, on a screen of 1600 x 1200 of their own.
  small_screen=$windows/Testing/x-server-small
  echo "wine (GUI, 1600 x 1200): wapp_tests SmallScreen*"
  if vistrel_xvfb_start "$small_screen" --screen 1600x1200x24 --window-manager openbox >/dev/null &&
    VISTREL_WINE_DISPLAY=$DISPLAY timeout 1200 tools/windows/wine.sh "$gui_prefix" "$windows/wapp_tests.exe" \
      --gtest_brief=1 --gtest_filter="SmallScreen*"; then
    passed=$((passed + 1))
  else
    failed+=("wapp_tests on the small screen")
  fi
  unset DISPLAY
  WINEPREFIX=$gui_prefix timeout 60 wineserver --wait 2>/dev/null || true
  vistrel_xvfb_stop "$small_screen"
  # The programs marked HIGH_DPI in the build files (DIR/dpi-tests.txt: the class
  # library's) once more on a screen of 144 dots per inch, in a prefix set to it, so that
  # every length's way to and from the system's pixels is taken at another scale.
  if [ -s "$windows/dpi-tests.txt" ]; then
    dpi_prefix=$windows/wine-gui-144
    tools/windows/wine.sh "$dpi_prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
      >/dev/null 2>&1
    WINEPREFIX=$dpi_prefix timeout 60 wineserver --wait 2>/dev/null || true
    while read -r program; do
      [ -n "$program" ] || continue
      name=$(basename "$program" .exe)
      echo "wine (GUI, 144 DPI): $name"
      if VISTREL_WINE_DISPLAY=$gui_display timeout 1200 tools/windows/wine.sh "$dpi_prefix" "$program" \
        --gtest_brief=1; then
        passed=$((passed + 1))
      else
        failed+=("$name at 144 DPI")
      fi
    done <"$windows/dpi-tests.txt"
    WINEPREFIX=$dpi_prefix timeout 60 wineserver --wait 2>/dev/null || true
  fi
  echo "wine (GUI): the OpenGL32.dll beside the player"
  if tools/windows/test-dll-search.sh "$windows" "$gui_prefix" "$gui_display"; then
    passed=$((passed + 1))
  else
    failed+=("the OpenGL32.dll beside the player")
  fi
  stop_gui
  trap - EXIT
fi

if tools/windows/compare-probes.sh "$linux" "$windows"; then
  passed=$((passed + 1))
else
  failed+=("probe comparison")
fi

if tools/windows/test-installer.sh "$windows"; then
  passed=$((passed + 1))
else
  failed+=("installer")
fi

# The test programs, the probe comparison and the installer test, counted alike.
((${#failed[@]} == 0)) || echo "Failed under Wine: ${failed[*]}"
echo "Wine: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
