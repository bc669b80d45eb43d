#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs a Windows program under Wine, headless, in a private prefix:
#   tools/windows/wine.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is made on first use (once, however many runs start together) and kept.
# No display is offered unless VISTREL_WINE_DISPLAY names an X server (the GUI tests' own,
# in a prefix of their own); Wine's own messages are off, and the Mono and Gecko
# installers are disabled, so that nothing can open a dialog and wait for an answer.
# With a display, the program runs on the Wine of the Windows tree holding the prefix whose
# X11 driver is mended (tools/windows/wine-x11-driver.sh), where one is built for the
# installed Wine (Debian 12's, whose driver never shows an OpenGL child window's frame on the
# screen), and on the installed Wine otherwise. VISTREL_WINE_X11_DRIVER=system asks for the
# installed Wine whatever it is; VISTREL_GL_CHILD_OFF_SCREEN then tells the GUI tests why
# they do not read such a frame from the screen.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
mkdir -p "$(dirname "$1")"
prefix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")  # Wine wants it absolute
shift
unset DISPLAY WAYLAND_DISPLAY VISTREL_GL_CHILD_OFF_SCREEN
wine=wine
if [ -n "${VISTREL_WINE_DISPLAY:-}" ]; then
  # Mesa's software renderer, as on every machine the tests run on.
  export DISPLAY=$VISTREL_WINE_DISPLAY LIBGL_ALWAYS_SOFTWARE=1
  mended=$(dirname "$prefix")/wine-x11
  if [ "${VISTREL_WINE_X11_DRIVER:-}" = system ]; then
    export VISTREL_GL_CHILD_OFF_SCREEN="the installed Wine's X11 driver runs the GUI tests, as VISTREL_WINE_X11_DRIVER=system asks"
  elif [ -f "$mended/.built" ] && [ "$(cat "$mended/.built")" = "$(dpkg-query -W -f='${Version}' libwine)" ]; then
    wine=$mended/wine/lib/wine/wine64
  fi
fi
# VISTREL_WINE_DLL_OVERRIDES adds overrides of its own (tools/windows/test-dll-search.sh).
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml=${VISTREL_WINE_DLL_OVERRIDES:+;$VISTREL_WINE_DLL_OVERRIDES}"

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
exec "$wine" "$@" </dev/null
