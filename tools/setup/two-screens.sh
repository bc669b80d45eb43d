#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Private X servers whose desktop spans two monitors, for the tests of placing windows
# across screens: a desktop of 2880 x 1200 with a monitor of 1280 x 1024 at 0,0 and one of
# 1600 x 1200 at 1280,0, on a free display number, optionally with openbox.
#
#   two-screens.sh start STATE_DIR --server monitors|xinerama [--window-manager openbox]
#   two-screens.sh stop STATE_DIR
#
# monitors: Xorg with its dummy video driver, the desktop a 2880 x 1200 mode and the two
#   monitors defined over it through RandR, as a multi-head desktop shows them to Qt. It
#   needs no hardware and runs as root or as a normal user: its configuration is written
#   into STATE_DIR and given by path (-config, -configdir, so nothing under /etc is read),
#   it shares the current virtual terminal without switching (-sharevts -novtswitch), and
#   its log stays in STATE_DIR.
# xinerama: Xephyr with the two monitors as two screens joined by Xinerama, nested in a
#   private Xvfb: a server whose screen list, as Qt reads it, holds only the first monitor
#   on a desktop 2880 pixels wide.
#
# As xvfb.sh's, STATE_DIR/display holds the display (":N") once everything is up, and
# STATE_DIR/window-manager the window manager's name once it manages the screen.

set -o pipefail
# shellcheck source=tools/setup/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

vistrel_two_screens_desktop=2880x1200
vistrel_two_screens_left=1280x1024
vistrel_two_screens_right=1600x1200

vistrel_two_screens_xorg_config() {
  cat <<'EOF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2880 1200
  EndSubSection
EndSection
EOF
}

# Starts Xorg with the dummy driver; its display number goes to STATE_DIR/display-number.
vistrel_two_screens_start_xorg() {
  local dir=$1
  mkdir -p "$dir/xorg.conf.d"
  vistrel_two_screens_xorg_config >"$dir/xorg.conf"
  # A configuration folder with a file in it, so that Xorg takes it in place of the system's.
  printf 'Section "ServerFlags"\nEndSection\n' >"$dir/xorg.conf.d/00-empty.conf"
  vistrel_xvfb_spawn "$dir/server.log" "$dir/server.pid" \
    bash -c 'exec Xorg -displayfd 3 -config "$1/xorg.conf" -configdir "$1/xorg.conf.d" -logfile "$1/xorg.log" \
      -nolisten tcp -noreset -sharevts -novtswitch 3>"$1/display-number"' xorg "$dir"
  vistrel_xvfb_wait_for_file "$dir/display-number" "Xorg"
}

# Gives the running Xorg the wide mode and the two monitors over it.
vistrel_two_screens_define_monitors() {
  local display=$1 output
  output=$(DISPLAY=$display xrandr | awk '/ connected/ { print $1; exit }')
  [ -n "$output" ] || { echo "two-screens.sh: Xorg shows no output" >&2; return 1; }
  # 2880 x 1200 at about 28 Hz: within the dummy monitor's ranges above.
  DISPLAY=$display xrandr --newmode vistrel-desktop 100 2880 2900 2920 2940 1200 1201 1202 1203 &&
    DISPLAY=$display xrandr --addmode "$output" vistrel-desktop &&
    DISPLAY=$display xrandr --output "$output" --mode vistrel-desktop &&
    DISPLAY=$display xrandr --setmonitor vistrel-left 1280/338x1024/270+0+0 "$output" >/dev/null &&
    DISPLAY=$display xrandr --setmonitor vistrel-right 1600/423x1200/317+1280+0 none >/dev/null
}

# Starts a host Xvfb in STATE_DIR/host and Xephyr in it.
vistrel_two_screens_start_xephyr() {
  local dir=$1 host
  (vistrel_xvfb_start "$dir/host" --screen 3000x1300x24 >/dev/null) || return 1
  host=$(cat "$dir/host/display")
  vistrel_xvfb_spawn "$dir/server.log" "$dir/server.pid" \
    env DISPLAY="$host" bash -c 'exec Xephyr -displayfd 3 -screen "$2" -screen "$3" +xinerama -nolisten tcp \
      -noreset 3>"$1/display-number"' xephyr "$dir" "$vistrel_two_screens_left" "$vistrel_two_screens_right"
  vistrel_xvfb_wait_for_file "$dir/display-number" "Xephyr"
}

vistrel_two_screens_start() {
  local dir=$1 server="" wm=""
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --server) server=$2; shift 2 ;;
      --window-manager) wm=$2; shift 2 ;;
      *) echo "two-screens.sh: unknown option $1" >&2; return 2 ;;
    esac
  done
  vistrel_two_screens_stop "$dir"
  mkdir -p "$dir"
  rm -f "$dir/display" "$dir/display-number" "$dir/window-manager"
  local started=0
  case $server in
    monitors) vistrel_two_screens_start_xorg "$dir" || started=1 ;;
    xinerama) vistrel_two_screens_start_xephyr "$dir" || started=1 ;;
    *) echo "two-screens.sh: --server monitors or xinerama" >&2; return 2 ;;
  esac
  local display=""
  if [ "$started" -eq 0 ]; then
    display=":$(tr -dc '0-9' <"$dir/display-number")"
    if [ "$server" = monitors ]; then
      vistrel_two_screens_define_monitors "$display" || started=1
    fi
  fi
  if [ "$started" -eq 0 ] && [ -n "$wm" ]; then
    vistrel_xvfb_start_window_manager "$dir" "$display" "$wm" || started=1
  fi
  if [ "$started" -ne 0 ]; then
    cat "$dir/server.log" "$dir/xorg.log" >&2 2>/dev/null
    vistrel_two_screens_stop "$dir"
    return 1
  fi
  echo "$display" >"$dir/display"
  echo "X server $display, desktop $vistrel_two_screens_desktop over two monitors ($server)${wm:+ with $wm}" \
    "(state in $dir)"
}

vistrel_two_screens_stop() {
  local dir=$1
  vistrel_xvfb_stop_recorded "$dir" wm server
  if [ -d "$dir/host" ]; then
    vistrel_xvfb_stop "$dir/host"
  fi
  rm -f "$dir/display" "$dir/display-number" "$dir/window-manager" "$dir/window-manager.new"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  command=${1:-}
  [ $# -ge 2 ] || {
    echo "usage: $0 start STATE_DIR --server monitors|xinerama [--window-manager openbox] | stop STATE_DIR" >&2
    exit 2
  }
  shift
  case $command in
    start) vistrel_two_screens_start "$@" ;;
    stop) vistrel_two_screens_stop "$1" ;;
    *) echo "two-screens.sh: unknown command $command" >&2; exit 2 ;;
  esac
fi
