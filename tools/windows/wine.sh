#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs a Windows program under Wine, headless, in a private prefix:
#   tools/windows/wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is made on first use (once, however many runs start together) and kept.
# No display is offered unless VISTREL_WINE_DISPLAY names an X server (the GUI tests' own,
# in a prefix of their own); Wine's own messages are off, and the Mono and Gecko
# installers are disabled, so that nothing can open a dialog and wait for an answer.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
mkdir -p "$(dirname "$1")"
prefix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")  # Wine wants it absolute
shift
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${VISTREL_WINE_DISPLAY:-}" ]; then
  # Mesa's software renderer, as on every machine the tests run on.
  export DISPLAY=$VISTREL_WINE_DISPLAY LIBGL_ALWAYS_SOFTWARE=1
fi
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$prefix/.vistrel-ready" ]; then
  (
    flock 9
    if [ ! -f "$prefix/.vistrel-ready" ]; then
      rm -rf "$prefix"
      timeout 600 wineboot --init </dev/null >"$prefix.log" 2>&1 ||
        { echo "Wine could not make its prefix $prefix:" >&2; cat "$prefix.log" >&2; exit 1; }
      timeout 120 wineserver --wait
      touch "$prefix/.vistrel-ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@" </dev/null
