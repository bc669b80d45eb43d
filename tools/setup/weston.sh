#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A private Wayland compositor for the GUI tests: weston's headless backend with its pixman
# renderer, optionally with XWayland beside it (held up by one X client, xprop), and its
# screenshooter enabled (--debug), so that the tests can read back what the compositor shows. Everything it started is
# recorded in a state folder, so that it can be stopped again by process id.
#
# As a command (the CTest fixtures):
#   weston.sh start STATE_DIR [--xwayland] [--size WxH]
#   weston.sh stop STATE_DIR
#
# STATE_DIR/runtime-dir names the compositor's XDG_RUNTIME_DIR, a private folder under /tmp
# (mode 0700) that holds its socket. Once the compositor accepts clients STATE_DIR/wayland-display holds the socket's name,
# and with --xwayland STATE_DIR/display the X display (":N") XWayland listens on.
# STATE_DIR/wayland-display is written last: readers take it to mean that everything is up.
# Stopping fails, with the end of the compositor's log, when the compositor (or XWayland's
# holding client) had already ended: a compositor that crashed during a test must not pass
# unseen, nor leave the later tests without a display and no word why.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

vistrel_weston_default_size=1920x1200

vistrel_weston_start() {
  local dir=$1 size=$vistrel_weston_default_size xwayland=""
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --size) size=$2; shift 2 ;;
      --xwayland) xwayland=--xwayland; shift ;;
      *) echo "weston.sh: unknown option $1" >&2; return 2 ;;
    esac
  done
  vistrel_weston_clear "$dir"
  mkdir -p "$dir"
  local runtime
  runtime=$(mktemp -d /tmp/vistrel-weston.XXXXXX)
  chmod 0700 "$runtime"
  echo "$runtime" >"$dir/runtime-dir"
  # weston binds XWayland's sockets itself and, unlike the X servers, does not make their
  # folder, which nothing may have made yet on a fresh machine or in a container.
  if [ -n "$xwayland" ] && [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  fi
  # The state folder's own name keeps two fixtures of one build apart.
  local socket
  socket="vistrel-$(basename "$dir")"
  vistrel_xvfb_spawn "$dir/weston.log" "$dir/weston.pid" \
    env XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug \
    --idle-time=0 --no-config --socket="$socket" --width="${size%x*}" --height="${size#*x}" $xwayland
  if ! vistrel_xvfb_wait_until "weston's socket" test -S "$runtime/$socket"; then
    cat "$dir/weston.log" >&2
    vistrel_weston_clear "$dir"
    return 1
  fi
  if [ -n "$xwayland" ]; then
    # XWayland starts when the first X client connects; weston names its display at once.
    if ! vistrel_xvfb_wait_until "XWayland's display" grep -q 'xserver listening on display :' "$dir/weston.log"; then
      cat "$dir/weston.log" >&2
      vistrel_weston_clear "$dir"
      return 1
    fi
    local display
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log" | head -n 1)
    # XWayland ends with its last client (weston starts it with -terminate) and starts
    # again with the next: one client kept connected holds it up between the test programs,
    # which would otherwise race its ending.
    vistrel_xvfb_spawn "$dir/x-client.log" "$dir/x-client.pid" xprop -display "$display" -root -spy
    if ! vistrel_xvfb_wait_until "XWayland" xprop -display "$display" -root _NET_SUPPORTED; then
      cat "$dir/weston.log" >&2
      vistrel_weston_clear "$dir"
      return 1
    fi
    echo "$display" >"$dir/display"
  fi
  echo "$socket" >"$dir/wayland-display"
  echo "weston on $socket${xwayland:+ with XWayland on $(cat "$dir/display")} (state in $dir)"
}

# Whether a process runs: it exists and has not ended as a zombie that nothing reaped yet
# (its parent gone, where the machine's first process reaps nothing, as in some containers).
vistrel_weston_runs() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# What of the compositor has ended on its own: "weston", or "XWayland" when only the X
# client that holds XWayland up has; nothing while both run.
vistrel_weston_ended() {
  local dir=$1 name pid
  for name in weston x-client; do
    [ -f "$dir/$name.pid" ] || continue
    pid=$(cat "$dir/$name.pid")
    if [ -n "$pid" ] && ! vistrel_weston_runs "$pid"; then
      [ "$name" = weston ] && echo weston || echo XWayland
      return
    fi
  done
}

vistrel_weston_stop() {
  local dir=$1 ended
  ended=$(vistrel_weston_ended "$dir")
  vistrel_weston_clear "$dir"
  if [ -n "$ended" ]; then
    echo "weston.sh: $ended in $dir had ended before it was stopped (crashed or killed during a test);" \
      "the end of weston's log:" >&2
    tail -n 40 "$dir/weston.log" >&2 || true
    return 1
  fi
}

# Stops what was started and removes the state, whatever had ended before.
vistrel_weston_clear() {
  local dir=$1
  # The compositor ends its own clients (the shell, XWayland) as it goes.
  vistrel_xvfb_stop_recorded "$dir" x-client weston
  rm -f "$dir/wayland-display" "$dir/display"
  if [ -f "$dir/runtime-dir" ]; then
    rm -rf "$(cat "$dir/runtime-dir")"
    rm -f "$dir/runtime-dir"
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  command=${1:-}
  [ $# -ge 2 ] || { echo "usage: $0 start|stop STATE_DIR [--xwayland] [--size WxH]" >&2; exit 2; }
  shift
  case $command in
    start) vistrel_weston_start "$@" ;;
    stop) vistrel_weston_stop "$1" ;;
    *) echo "weston.sh: unknown command $command" >&2; exit 2 ;;
  esac
fi
