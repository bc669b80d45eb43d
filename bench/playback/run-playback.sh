#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Vistrel beside ffplay (and mpv, where it is installed), in a private Xvfb with Mesa's
# software renderer, every figure measured the same way for every player, from outside:
#   - time to the first frame: from the start of the player to its first frame on the X
#     server's screen, for the sample (short) and a ten-minute 720p file (long), the median
#     of several rounds that take the players in turn;
#   - processor seconds per second of playing the sample, a 1080p and a 2160p 30 fps file
#     (utime + stime of the player and its children over the wall time).
# Beside them the benchmark program plays each file in the real main window and prints how
# its render loop kept up: ticks per second, the FPS label, frames shown and skipped. With
# VISTREL_WINDOWS_BUILD naming a Windows tree built by tools/windows/build.sh, the Windows
# player's benchmark plays the same files under Wine on the same X server too.
#   usage: bench/playback/run-playback.sh [BUILD_DIR] [SECONDS]
# The files are made once with the test-file maker and ffmpeg into BUILD_DIR/bench/files.
# The Vistrel player opens only videos/Vistrel.ogv beside itself, so it runs from a folder
# of its own per file (BUILD_DIR/bench/players), which links the executable and the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
seconds=${bench_args[0]:-20}
vistrel_bench_build "$build" vistrel vistrel-bench-playback vistrel-bench-screen vistrel-mkogv vistrel-probe
build=$(cd "$build" && pwd)
bench=$build/bench/vistrel-bench-playback
screen=$build/bench/vistrel-bench-screen
mkogv=$build/tools/vistrel-mkogv
probe=$build/tools/vistrel-probe
files=$build/bench/files
rounds=7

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
sample=$build/videos/Vistrel.ogv
long=$(vistrel_long_ogv "$build")

# A screen that holds the 2160p window with its menu and info strip.
source "$root/tools/setup/xvfb.sh"
x_server=$(mktemp -d)
trap 'vistrel_xvfb_stop "$x_server"; rm -rf "$x_server"' EXIT
vistrel_xvfb_start "$x_server" --screen 3840x2400x24 >/dev/null
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
mkdir -m 700 "$x_server/runtime"
export XDG_RUNTIME_DIR=$x_server/runtime

# The folder the Vistrel player plays FILE from, made on first use.
player_folder() {
  local file=$1 folder
  if [ "$file" = "$sample" ]; then
    echo "$build"
    return
  fi
  folder=$build/bench/players/$(basename "$file" .ogv)
  mkdir -p "$folder/videos"
  ln -f "$build/vistrel" "$folder/vistrel" 2>/dev/null || cp -f "$build/vistrel" "$folder/vistrel"
  ln -sf "$file" "$folder/videos/Vistrel.ogv"
  echo "$folder"
}

have_mpv=false
command -v mpv >/dev/null && have_mpv=true
players=(vistrel ffplay)
$have_mpv && players+=(mpv)

# The command line of PLAYER playing FILE in a loop, without sound.
player_command() {
  case $1 in
    vistrel) echo "$(player_folder "$2")/vistrel" ;;
    ffplay) echo "ffplay -loglevel error -stats -loop 0 -an $2" ;;
    mpv) echo "mpv --no-config --really-quiet --no-audio --loop-file=inf $2" ;;
  esac
}

# A quarter of the file's picture, in pixels: what must show on the screen as a frame.
frame_pixels() {
  "$probe" info "$1" | awk -F'[ x]' '/^Size:/ { print int($2 * $3 / 4) }'
}

# Runs the screen watcher on PLAYER playing FILE with the watcher's OPTIONS; the player's
# own output goes to LOG.
watch_player() {
  local player=$1 file=$2 log=$3
  shift 3
  # shellcheck disable=SC2046
  "$screen" --pixels "$(frame_pixels "$file")" "$@" -- $(player_command "$player" "$file") 2>"$log" ||
    { grep 'vistrel-bench-screen' "$log" >&2; return 1; }
}

# The median time to the first frame of every player on FILE, after one round that brings
# the file and the programs into the page cache.
first_frame_times() {
  local file=$1 round player log
  log=$(mktemp)
  declare -A times=()
  for ((round = 0; round <= rounds; round++)); do
    for player in "${players[@]}"; do
      local time
      time=$(watch_player "$player" "$file" "$log" | awk '/^first frame/ { print $3 }')
      if ((round > 0)); then
        times[$player]+="$time "
      fi
    done
  done
  rm -f "$log"
  local vistrel
  vistrel=$(echo "${times[vistrel]}" | tr ' ' '\n' | grep . | median)
  for player in "${players[@]}"; do
    local value
    value=$(echo "${times[$player]}" | tr ' ' '\n' | grep . | median)
    awk -v p="$player" -v t="$value" -v v="$vistrel" -v all="${times[$player]}" \
      'BEGIN { printf "%-15s %.3f s (rounds: %s), Vistrel %.2fx\n", p, t, all, v / t }'
  done
}

# Processor seconds per second of every player playing FILE, measured one after the other
# over SECONDS each, and what ffplay dropped.
processor_figures() {
  local file=$1 player log
  log=$(mktemp)
  declare -A used=()
  for player in "${players[@]}"; do
    used[$player]=$(watch_player "$player" "$file" "$log" --seconds "$seconds" | awk '/^processor/ { print $2 }')
    if [ "$player" = ffplay ]; then
      local dropped
      dropped=$(tr '\r' '\n' <"$log" | grep -o 'fd= *[0-9]*' | tail -1 | tr -dc '0-9')
      ffplay_dropped=${dropped:-?}
    fi
  done
  rm -f "$log"
  for player in "${players[@]}"; do
    local note=
    if [ "$player" = ffplay ]; then
      note=", frames dropped $ffplay_dropped"
    fi
    awk -v p="$player" -v u="${used[$player]}" -v v="${used[vistrel]}" -v n="$note" \
      'BEGIN { printf "%-15s %.3f s processor per second%s, Vistrel %.2fx\n", p, u, n, v / u }'
  done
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
echo "players: ${players[*]}$($have_mpv || echo ' (mpv is not installed)')"
for file in "$sample" "$long"; do
  echo
  echo "=== time to the first frame on the screen, $(basename "$file") ($(du -h "$file" | cut -f1)), median of $rounds"
  first_frame_times "$file"
done
for file in "$sample" "$files/play-1080p30.ogv" "$files/play-2160p30.ogv"; do
  echo
  echo "=== $(basename "$file"), $seconds s"
  "$bench" "$file" "$seconds" 2>&1 | grep -v '^QStandardPaths' | grep -v '^report: Cannot open file .*Vistrel.ogv'
  echo "--- processor time, each player from outside"
  processor_figures "$file"
  if [ -n "$windows_bench" ]; then
    echo "--- the Windows player under Wine"
    # The Windows program takes the file by its Windows name.
    VISTREL_WINE_DISPLAY=$DISPLAY "$root/tools/windows/wine.sh" "$windows_build/wine-gui" "$windows_bench" \
      "$(winepath_of "$file")" "$seconds" 2>&1 | tr -d '\r' |
      grep -v '^report: Cannot open file .*Vistrel.ogv' | grep -v '^file '
  fi
done
