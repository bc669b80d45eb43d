#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The player takes the system's libraries from the system folder alone: an OpenGL32.dll
# left beside it (the tree's planted one, which leaves the file OpenGL32.dll.loaded beside
# itself when it is loaded) is not loaded, with Wine told to prefer such native libraries,
# and the player still starts on its sample.
#   tools/windows/test-dll-search.sh WINDOWS_BUILD PREFIX DISPLAY
# Run by tools/windows/test.sh on the GUI tests' X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$1 prefix=$2 display=$3
planted=$dir/tests/app/win32/OpenGL32.dll
[ -f "$planted" ] || { echo "test-dll-search.sh: no $planted: build the tree first" >&2; exit 1; }

work=$(mktemp -d "$dir/dll-search.XXXXXX")
player_pid=""
cleanup() {
  if [ -n "$player_pid" ] && kill -0 "$player_pid" 2>/dev/null; then
    kill "$player_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/videos"
cp "$dir/vistrel.exe" "$planted" "$work/"
cp videos/Vistrel.ogv "$work/videos/"

export VISTREL_WINE_DISPLAY=$display VISTREL_WINE_DLL_OVERRIDES="opengl32=n,b"
# The prefix is made first, so that the wait for the window is the player's alone.
tools/windows/wine.sh "$prefix" cmd /c exit >/dev/null 2>&1
tools/windows/wine.sh "$prefix" "$work/vistrel.exe" >"$work/player.log" 2>&1 &
player_pid=$!
started=0
if DISPLAY=$display timeout 120 xdotool search --sync --onlyvisible --name '^ Vistrel$' >/dev/null 2>&1; then
  started=1
fi
# Closed as Windows closes a program's windows: WM_CLOSE to each.
tools/windows/wine.sh "$prefix" taskkill /IM vistrel.exe >/dev/null 2>&1 || true
tries=300
while kill -0 "$player_pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
  sleep 0.1
  tries=$((tries - 1))
done
if ! kill -0 "$player_pid" 2>/dev/null; then
  wait "$player_pid" || true
  player_pid=""
fi

status=0
if ((started)); then
  echo "dll search: the player started with OpenGL32.dll beside it"
else
  echo "dll search: the player did not show its main window" >&2
  cat "$work/player.log" >&2
  status=1
fi
if [ -e "$work/OpenGL32.dll.loaded" ]; then
  echo "dll search: the player loaded the OpenGL32.dll beside it" >&2
  status=1
else
  echo "dll search: the OpenGL32.dll beside the player was not loaded"
fi
exit $status
