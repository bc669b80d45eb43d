#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Windows stage of ./test: builds the Windows tree and its packages (build.sh, then
# package.sh) and runs its tests under Wine.
#   tools/windows/test.sh [WINDOWS_BUILD [LINUX_BUILD]]   (default build-windows, build)
# Every core test program (DIR/core-tests.txt: the core, timing, path, colour, hostile-file
# and fuzz-replay tests and the Windows platform tests) runs under Wine in the tree's own
# prefix, headless. The GUI test programs (DIR/gui-tests.txt) then run one at a time in a
# prefix of their own, on a private Xvfb with openbox that this script starts and stops,
# on the installed Wine, with its X11 driver mended where it needs it
# (tools/windows/wine-x11-driver.sh, built once into DIR/wine-x11): Debian 12's driver shows
# no OpenGL child window's frame on the screen, the player's panel among them. Where there
# is nothing to mend (Debian 13's Wine keeps the frame), they run on the installed driver
# and read every panel from the screen all the same; a mended driver that fails to build
# fails the stage. VISTREL_WINE_X11_DRIVER=system runs them on the installed driver without
# reading the panel from the screen. The programs the build files mark HIGH_DPI
# (DIR/dpi-tests.txt: the class library's tests) run once more in a prefix set to 144 dots
# per inch.
# Every test program writes its results as XML: a test it skips is printed with its
# reason, and fails the program unless that reason is one accepted below.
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

# Why a test may be skipped here without failing its program: what the Windows build, the
# run or the machine does not have, not a check left out: the committed sample comes from
# Linux's encoder, a colour path from the processor, one picture comparison from the 96-DPI
# run, the growing of a file the player holds open (Windows denies others its writing).
# A skip for any other reason fails.
accepted_skips=(
  "the committed sample's bytes come from the Linux build of its encoder"
  "is not supported by this processor"
  "the pixel comparison is made at 96 dots per inch"
  "a file the player reads cannot be written here"
)

reports=$windows/Testing/wine-reports
rm -rf "$reports"
mkdir -p "$reports"
failed=()
passed=0

# Prints the tests a report skipped with their reasons; fails on any skip whose reason is
# not accepted, and on a report that is missing.
check_skips() {
  python3 - "$1" "${accepted_skips[@]}" <<'PYTHON'
import sys
import xml.etree.ElementTree as ElementTree
report, accepted = sys.argv[1], sys.argv[2:]
try:
    cases = ElementTree.parse(report).getroot().iter("testcase")
except (OSError, ElementTree.ParseError) as error:
    sys.exit(f"  no test report: {error}")
unaccepted = 0
for case in cases:
    for skipped in case.iter("skipped"):
        # The message is "FILE:LINE" and the reason on the lines after it.
        reason = " ".join(skipped.get("message", "").splitlines()[1:]).strip()
        known = reason and any(text in reason for text in accepted)
        unaccepted += not known
        verdict = "" if known else " (not a reason accepted: the skip fails)"
        print(f"  skipped {case.get('classname')}.{case.get('name')}: {reason or 'no reason given'}{verdict}")
sys.exit(1 if unaccepted else 0)
PYTHON
}

# Counts one check by its command's status.
#   run_check HEADING FAILURE_NAME COMMAND...
run_check() {
  local heading=$1 name=$2
  shift 2
  echo "$heading"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
}

# Runs one test program under Wine in PREFIX and counts it: it passes when it exits with 0
# and skips nothing but for a reason accepted. The run is bounded: a test that hangs under
# Wine fails instead of stopping ./test.
#   run_program HEADING FAILURE_NAME PREFIX PROGRAM.exe [ARGUMENTS...]
run_program() {
  local heading=$1 name=$2 prefix=$3 program=$4
  shift 4
  local report
  report=$reports/$(tr -c 'A-Za-z0-9_\n' - <<<"$name").xml
  echo "$heading"
  # Wine's drive Z: is the root of the file system.
  if timeout 1200 tools/windows/wine.sh "$prefix" "$program" --gtest_brief=1 \
    --gtest_output="xml:Z:${report//\//\\}" "$@" && check_skips "$report"; then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
}

# Every program listed in LIST (one path a line), as run_program; SUFFIX names a run that is
# not the first ("at 144 DPI").
#   run_programs LIST HEADING_PREFIX SUFFIX PREFIX [ARGUMENTS...]
run_programs() {
  local list=$1 heading=$2 suffix=$3 prefix=$4 program name
  shift 4
  while read -r program; do
    [ -n "$program" ] || continue
    name=$(basename "$program" .exe)
    run_program "$heading: $name" "$name${suffix:+ $suffix}" "$prefix" "$program" "$@"
  done <"$list"
}

[ -s "$windows/core-tests.txt" ] || { echo "no Windows test programs in $windows/core-tests.txt"; exit 1; }
run_programs "$windows/core-tests.txt" "wine" "" "$windows/wine"

# The GUI programs share one X server and its keyboard focus: one at a time. Without a
# window manager Wine waits on every window it destroys for one to withdraw it.
if [ -s "$windows/gui-tests.txt" ]; then
  if [ "${VISTREL_WINE_X11_DRIVER:-}" = system ]; then
    echo "wine (GUI): the installed X11 driver, as VISTREL_WINE_X11_DRIVER=system asks; the panel is not read from the screen"
    accepted_skips+=("as VISTREL_WINE_X11_DRIVER=system asks")
  else
    status=0
    why=$(tools/windows/wine-x11-driver.sh "$windows" 2>&1 >/dev/null) || status=$?
    if ((status == 3)); then
      echo "wine (GUI): the installed X11 driver, every panel read from the screen; no mended one: $why"
    elif ((status != 0)); then
      echo "$why"
      failed+=("mended X11 driver")
    fi
  fi
  source tools/setup/xvfb.sh
  x_server=$windows/Testing/x-server
  small_screen=$windows/Testing/x-server-small
  gui_prefix=$windows/wine-gui
  dpi_prefix=$windows/wine-gui-144
  # Wine's server for a prefix ends a moment after its last program.
  wait_for_wine() {
    WINEPREFIX=$1 timeout 60 wineserver --wait 2>/dev/null || true
  }
  stop_gui() {
    wait_for_wine "$gui_prefix"
    vistrel_xvfb_stop "$x_server"
    vistrel_xvfb_stop "$small_screen"
  }
  trap stop_gui EXIT
  vistrel_xvfb_start "$x_server" --window-manager openbox
  gui_display=$DISPLAY
  unset DISPLAY
  VISTREL_WINE_DISPLAY=$gui_display run_programs "$windows/gui-tests.txt" "wine (GUI)" "" "$gui_prefix" \
    --gtest_filter="-SmallScreen*"
  # The windows larger than the screen, on a screen of 1600 x 1200 of their own.
  if vistrel_xvfb_start "$small_screen" --screen 1600x1200x24 --window-manager openbox >/dev/null; then
    VISTREL_WINE_DISPLAY=$DISPLAY run_program "wine (GUI, 1600 x 1200): wapp_tests SmallScreen*" \
      "wapp_tests on the small screen" "$gui_prefix" "$windows/wapp_tests.exe" --gtest_filter="SmallScreen*"
  else
    failed+=("wapp_tests on the small screen")
  fi
  unset DISPLAY
  wait_for_wine "$gui_prefix"
  vistrel_xvfb_stop "$small_screen"
  # The programs marked HIGH_DPI in the build files (DIR/dpi-tests.txt: the class
  # library's) once more on a screen of 144 dots per inch, in a prefix set to it, so that
  # every length's way to and from the system's pixels is taken at another scale.
  if [ -s "$windows/dpi-tests.txt" ]; then
    tools/windows/wine.sh "$dpi_prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
      >/dev/null 2>&1
    wait_for_wine "$dpi_prefix"
    VISTREL_WINE_DISPLAY=$gui_display run_programs "$windows/dpi-tests.txt" "wine (GUI, 144 DPI)" "at 144 DPI" \
      "$dpi_prefix"
    wait_for_wine "$dpi_prefix"
  fi
  run_check "wine (GUI): the OpenGL32.dll beside the player" "the OpenGL32.dll beside the player" \
    tools/windows/test-dll-search.sh "$windows" "$gui_prefix" "$gui_display"
  stop_gui
  trap - EXIT
fi

run_check "wine: the probes compared" "probe comparison" tools/windows/compare-probes.sh "$linux" "$windows"
run_check "wine: the installer" "installer" tools/windows/test-installer.sh "$windows"

# The test programs, the probe comparison and the installer test, counted alike.
((${#failed[@]} == 0)) || echo "Failed under Wine: ${failed[*]}"
echo "Wine: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
