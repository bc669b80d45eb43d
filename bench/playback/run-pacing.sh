#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The pacing meter: Vistrel beside ffplay and mpv, each player in turn on one private Xvfb
# with Mesa's software renderer, every figure read from outside the players by
# build/bench/vistrel-bench-screen --pacing: on files whose whole picture is the frame's
# mark (vistrel-mkogv --full-frame-marker, 640 x 360 at 24, 25, 30, 50 and 60 fps, and
# 1080p at 30 fps), the frames shown against those due, the standard deviation of the
# intervals between new frames on the screen against the frame period, the share of the
# intervals more than 5 ms off it, processor seconds per second and wake-ups per second
# (context switches of all the player's threads); then the same files' processor time and
# wake-ups with the window minimised, on a second Xvfb with openbox.
#   usage: bench/playback/run-pacing.sh [BUILD_DIR] [SECONDS]
# VISTREL_BEFORE=DIR names another build folder (of main, say) whose player is measured
# beside this one's, as "before"; VISTREL_WINDOWS_BUILD=DIR adds the Windows player of a
# tree built by tools/windows/build.sh under Wine ("wine"), on the same X servers.
# VISTREL_PACING_ROUNDS (default 1) repeats every measure, and the median is printed;
# VISTREL_PACING_PLAYERS names the players to measure, of vistrel, before, ffplay, mpv, wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
seconds=${bench_args[0]:-20}
rounds=${VISTREL_PACING_ROUNDS:-1}
vistrel_bench_build "$build" vistrel vistrel-bench-screen vistrel-mkogv
vistrel_install_packages mpv openbox
build=$(cd "$build" && pwd)
screen=$build/bench/vistrel-bench-screen
mkogv=$build/tools/vistrel-mkogv
files=$build/bench/pacing

before=${VISTREL_BEFORE:-}
[ -z "$before" ] || before=$(cd "$before" && pwd)
windows_build=${VISTREL_WINDOWS_BUILD:-}
[ -z "$windows_build" ] || windows_build=$(cd "$windows_build" && pwd)

# name:size:picture:fps:frames
cases=(
  "pace-24:640x368:0,4,640,360:24:1440"
  "pace-25:640x368:0,4,640,360:25:1500"
  "pace-30:640x368:0,4,640,360:30:1800"
  "pace-50:640x368:0,4,640,360:50:3000"
  "pace-60:640x368:0,4,640,360:60:3600"
  "pace-1080p30:1920x1088:0,4,1920,1080:30:900"
)
mkdir -p "$files"
for entry in "${cases[@]}"; do
  IFS=: read -r name size picture fps frames <<<"$entry"
  if [ ! -f "$files/$name.ogv" ]; then
    echo "making $name.ogv"
    "$mkogv" "$files/$name.ogv" --size "$size" --picture "$picture" --fps "$fps/1" --frames "$frames" \
      --full-frame-marker --keyint 64
  fi
done

# The players open only videos/Vistrel.ogv beside themselves: a folder of their own per file.
player_folder() {
  local player=$1 program=$2 file=$3 folder
  folder=$files/players/$player-$(basename "$file" .ogv)
  mkdir -p "$folder/videos"
  cp -f "$program" "$folder/"
  ln -sf "$file" "$folder/videos/Vistrel.ogv"
  echo "$folder/$(basename "$program")"
}

players=(vistrel)
[ -z "$before" ] || players=(before vistrel)
players+=(ffplay mpv)
[ -z "$windows_build" ] || players+=(wine)
# VISTREL_PACING_PLAYERS picks some of them ("vistrel wine").
[ -z "${VISTREL_PACING_PLAYERS:-}" ] || read -r -a players <<<"$VISTREL_PACING_PLAYERS"

player_command() {
  case $1 in
    vistrel) player_folder vistrel "$build/vistrel" "$2" ;;
    before) player_folder before "$before/vistrel" "$2" ;;
    ffplay) echo "ffplay -loglevel error -loop 0 -an $2" ;;
    mpv) echo "mpv --no-config --really-quiet --no-audio --loop-file=inf $2" ;;
    wine) echo "$root/tools/windows/wine.sh $windows_build/wine-gui $(player_folder wine "$windows_build/vistrel.exe" "$2")" ;;
  esac
}

source "$root/tools/setup/xvfb.sh"
servers=$(mktemp -d)
trap 'vistrel_xvfb_stop "$servers/bare"; vistrel_xvfb_stop "$servers/openbox"; rm -rf "$servers"' EXIT
vistrel_xvfb_start "$servers/openbox" --screen 2560x1600x24 --window-manager openbox >/dev/null
openbox_display=$DISPLAY
vistrel_xvfb_start "$servers/bare" --screen 2560x1600x24 >/dev/null
bare_display=$DISPLAY
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
mkdir -m 700 "$servers/runtime"
export XDG_RUNTIME_DIR=$servers/runtime

# The watcher's figures for PLAYER on FILE at FPS on DISPLAY, with the watcher's OPTIONS, as
# "name value" lines; the median of the rounds.
measure() {
  local player=$1 file=$2 fps=$3 display=$4 round
  shift 4
  local out
  out=$(mktemp)
  for ((round = 0; round < rounds; round++)); do
    # shellcheck disable=SC2046
    DISPLAY=$display VISTREL_WINE_DISPLAY=$display "$screen" --pixels 20000 --seconds "$seconds" --pacing "$fps" \
      "$@" -- $(player_command "$player" "$file") 2>/dev/null |
      awk '/^processor/ { print "cpu", $2 } /^wake-ups/ { print "wake", $2 }
           /^frames/ { print "shown", $2; print "due", $4 }
           /^interval sd/ { print "sd", $3 } /^intervals off/ { print "off", $3 }' >>"$out" || true
  done
  for key in cpu wake shown due sd off; do
    local value
    value=$(awk -v k=$key '$1 == k { print $2 }' "$out" | median 2>/dev/null || true)
    echo "$key ${value:-?}"
  done
  rm -f "$out"
}

figure() { awk -v k="$2" '$1 == k { print $2 }' <<<"$1"; }

echo "machine: $(nproc) processors shared with other work, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "players: ${players[*]}; $seconds s each, $rounds round(s), one after the other on one X server"
for entry in "${cases[@]}"; do
  IFS=: read -r name size picture fps frames <<<"$entry"
  file=$files/$name.ogv
  echo
  echo "=== $name.ogv ($size, $fps fps)"
  printf '%-8s %14s %14s %9s %9s %12s\n' player "shown/due" "interval SD" ">5 ms off" "cpu s/s" "wake-ups/s"
  declare -A sd=() cpu=()
  for player in "${players[@]}"; do
    figures=$(measure "$player" "$file" "$fps" "$bare_display")
    sd[$player]=$(figure "$figures" sd)
    cpu[$player]=$(figure "$figures" cpu)
    printf '%-8s %14s %11s ms %7s %% %9s %12s\n' "$player" \
      "$(figure "$figures" shown)/$(figure "$figures" due)" "${sd[$player]}" "$(figure "$figures" off)" \
      "${cpu[$player]}" "$(figure "$figures" wake)"
  done
  awk -v v="${sd[vistrel]}" -v f="${sd[ffplay]}" -v c="${cpu[vistrel]}" -v g="${cpu[ffplay]}" \
    'BEGIN { if (f > 0 && g > 0) printf "Vistrel against ffplay: interval SD %.2fx, processor %.2fx\n", v / f, c / g }'
done

echo
echo "=== minimised (openbox), $seconds s each"
printf '%-8s %-18s %9s %12s\n' player file "cpu s/s" "wake-ups/s"
for name in pace-30 pace-1080p30; do
  for player in "${players[@]}"; do
    figures=$(measure "$player" "$files/$name.ogv" 30 "$openbox_display" --minimise 1)
    printf '%-8s %-18s %9s %12s\n' "$player" "$name.ogv" "$(figure "$figures" cpu)" "$(figure "$figures" wake)"
  done
done
