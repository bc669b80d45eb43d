#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Plays a generated 1080p and 2160p 30 fps file in the real main window, driven by its own
# render timer, in a private Xvfb with Mesa's software renderer, and measures ffplay on the
# same files beside it. With VISTREL_WINDOWS_BUILD naming a Windows tree built by
# tools/windows/build.sh, the Windows player's benchmark plays the same files under Wine on the
# same X server too.
#   usage: bench/playback/run-playback.sh [BUILD_DIR] [SECONDS]
# The files are made once with the test-file maker into BUILD_DIR/bench/files.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
seconds=${bench_args[0]:-20}
vistrel_bench_build "$build" vistrel-bench-playback vistrel-mkogv
build=$(cd "$build" && pwd)
bench=$build/bench/vistrel-bench-playback
mkogv=$build/tools/vistrel-mkogv
files=$build/bench/files

mkdir -p "$files"
declare -A make_args=(
  [play-1080p30.ogv]="--size 1920x1088 --picture 0,4,1920,1080 --fps 30/1 --frames 300"
  [play-2160p30.ogv]="--size 3840x2160 --fps 30/1 --frames 150"
)
for name in play-1080p30.ogv play-2160p30.ogv; do
  if [ ! -f "$files/$name" ]; then
    echo "making $name"
    # shellcheck disable=SC2086
    "$mkogv" "$files/$name" ${make_args[$name]}
  fi
done

# A screen that holds the 2160p window with its menu and info strip.
source "$root/tools/setup/xvfb.sh"
x_server=$(mktemp -d)
trap 'vistrel_xvfb_stop "$x_server"; rm -rf "$x_server"' EXIT
vistrel_xvfb_start "$x_server" --screen 3840x2400x24 >/dev/null
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1

processor_ticks() {  # utime + stime of a process, in clock ticks
  local stat
  read -r -a stat <"/proc/$1/stat"
  echo $((stat[13] + stat[14]))
}

# ffplay with its window, looping, no audio; processor time over SECONDS after a 2 s start.
measure_ffplay() {
  local file=$1 log
  log=$(mktemp)
  ffplay -loglevel error -stats -loop 0 -an "$file" 2>"$log" &
  local pid=$! start end
  sleep 2
  start=$(processor_ticks "$pid")
  sleep "$seconds"
  end=$(processor_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local dropped
  dropped=$(tr '\r' '\n' <"$log" | grep -o 'fd= *[0-9]*' | tail -1 | tr -dc '0-9')
  rm -f "$log"
  awk -v t=$((end - start)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v fd="${dropped:-?}" \
    'BEGIN { printf "ffplay          %.3f s processor per second, frames dropped %s\n", t / hz / s, fd }'
}

windows_build=${VISTREL_WINDOWS_BUILD:-}
windows_bench=
if [ -n "$windows_build" ]; then
  windows_build=$(cd "$windows_build" && pwd)
  windows_bench=$windows_build/vistrel-bench-playback.exe
  [ -f "$windows_bench" ] || { echo "no $windows_bench: build the tree with tools/windows/build.sh" >&2; exit 1; }
fi
# Wine's drive Z: is the root of this machine's file system.
winepath_of() { echo "Z:${1//\//\\}"; }

echo "machine: $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
for name in play-1080p30.ogv play-2160p30.ogv; do
  echo
  echo "=== $name, $seconds s"
  "$bench" "$files/$name" "$seconds" 2>&1 | grep -v '^QStandardPaths' | grep -v '^report: Cannot open file .*Vistrel.ogv'
  measure_ffplay "$files/$name"
  if [ -n "$windows_bench" ]; then
    echo "--- the Windows player under Wine"
    # The Windows program takes the file by its Windows name.
    VISTREL_WINE_DISPLAY=$DISPLAY "$root/tools/windows/wine.sh" "$windows_build/wine-gui" "$windows_bench" \
      "$(winepath_of "$files/$name")" "$seconds" 2>&1 | tr -d '\r' |
      grep -v '^report: Cannot open file .*Vistrel.ogv' | grep -v '^file '
  fi
done
