#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A private X server for the GUI tests and the playback benchmark: Xvfb on a free display
# number, optionally with the openbox window manager in it. Everything it started is
# recorded in a state folder, so that it can be stopped again by process id.
#
# As a command (the CTest fixtures):
#   xvfb.sh start STATE_DIR [--screen WxHxD] [--window-manager openbox]
#   xvfb.sh stop STATE_DIR
# Sourced (scripts): vistrel_xvfb_start and vistrel_xvfb_stop take the same arguments;
# vistrel_xvfb_start also exports DISPLAY for the caller.
#
# STATE_DIR/display holds the display number (":N") once the server accepts clients, and
# STATE_DIR/window-manager the window manager's name once it manages the screen.

vistrel_xvfb_default_screen=1920x1200x24
vistrel_xvfb_timeout=30  # seconds for the server or the window manager to come up

# Polls until FILE is not empty, or fails after the timeout.
vistrel_xvfb_wait_for_file() {
  vistrel_xvfb_wait_until "$2" test -s "$1"
}

# Polls until a command succeeds (its output dropped), or fails after the timeout.
vistrel_xvfb_wait_until() {
  local what=$1 tries=$((vistrel_xvfb_timeout * 10))
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "$what did not come up within $vistrel_xvfb_timeout s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Starts one program detached from the caller's terminal and output pipes (CTest waits
# for those to close), without the sanitizer run's preloaded runtime.
vistrel_xvfb_spawn() {
  local log=$1 pidfile=$2
  shift 2
  env -u LD_PRELOAD -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS setsid "$@" </dev/null >"$log" 2>&1 &
  echo $! >"$pidfile"
}

vistrel_xvfb_start() {
  local dir=$1 screen=$vistrel_xvfb_default_screen wm=""
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --screen) screen=$2; shift 2 ;;
      --window-manager) wm=$2; shift 2 ;;
      *) echo "xvfb.sh: unknown option $1" >&2; return 2 ;;
    esac
  done
  vistrel_xvfb_stop "$dir"
  mkdir -p "$dir"
  rm -f "$dir/display" "$dir/display-number" "$dir/window-manager"

  # -displayfd picks a free display number and writes it once the server listens.
  vistrel_xvfb_spawn "$dir/xvfb.log" "$dir/xvfb.pid" \
    bash -c 'exec Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$2"' xvfb "$screen" "$dir/display-number"
  if ! vistrel_xvfb_wait_for_file "$dir/display-number" "Xvfb"; then
    cat "$dir/xvfb.log" >&2
    vistrel_xvfb_stop "$dir"
    return 1
  fi
  local display
  display=":$(tr -dc '0-9' <"$dir/display-number")"
  export DISPLAY=$display

  if [ -n "$wm" ]; then
    local status=0
    vistrel_xvfb_start_window_manager "$dir" "$display" "$wm" || status=$?
    if [ "$status" -ne 0 ]; then
      vistrel_xvfb_stop "$dir"
      return "$status"
    fi
  fi
  # Written last: readers take a display file to mean that everything is up.
  echo "$display" >"$dir/display"
  echo "X server $display${wm:+ with $wm} (state in $dir)"
}

# Starts the window manager WM (openbox) on DISPLAY and waits until it manages the screen;
# recorded in STATE_DIR as wm.pid and, once it is up, window-manager.
vistrel_xvfb_start_window_manager() {
  local dir=$1 display=$2 wm=$3
  if [ "$wm" != openbox ]; then
    echo "unknown window manager $wm" >&2
    return 2
  fi
  # openbox runs its start-up command once it manages the screen.
  vistrel_xvfb_spawn "$dir/wm.log" "$dir/wm.pid" \
    env DISPLAY="$display" openbox --sm-disable --startup "sh -c 'echo openbox >\"$dir/window-manager.new\"'"
  if ! vistrel_xvfb_wait_for_file "$dir/window-manager.new" "openbox"; then
    cat "$dir/wm.log" >&2
    return 1
  fi
  mv "$dir/window-manager.new" "$dir/window-manager"
}

vistrel_xvfb_stop() {
  local dir=$1
  vistrel_xvfb_stop_recorded "$dir" wm xvfb
  rm -f "$dir/display" "$dir/display-number" "$dir/window-manager" "$dir/window-manager.new"
}

# Stops the processes recorded in STATE_DIR/NAME.pid, in the order named.
vistrel_xvfb_stop_recorded() {
  local dir=$1 name pid
  shift
  for name in "$@"; do
    [ -f "$dir/$name.pid" ] || continue
    pid=$(cat "$dir/$name.pid")
    # Only the processes this script started, by the ids it recorded.
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      local tries=50
      while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
      done
    fi
    rm -f "$dir/$name.pid"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  command=${1:-}
  [ $# -ge 2 ] || { echo "usage: $0 start|stop STATE_DIR [--screen WxHxD] [--window-manager openbox]" >&2; exit 2; }
  shift
  case $command in
    start) vistrel_xvfb_start "$@" ;;
    stop) vistrel_xvfb_stop "$1" ;;
    *) echo "xvfb.sh: unknown command $command" >&2; exit 2 ;;
  esac
fi
