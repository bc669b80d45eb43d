#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the Debian package from a build tree and checks it:
#   1. lintian (an error fails; every tag is shown),
#   2. the tree that dpkg -x unpacks against tools/package/installed-paths.txt (type,
#      permissions, path and link target of every entry),
#   3. the one version in the package's control data, the probe, the changelog and AppStream,
#   4. desktop-file-validate on the desktop entry, appstreamcli on the AppStream metadata,
#   5. the unpacked player, started once under an X server of its own: it opens its sample,
#      shows its main window with the title " Vistrel" and closes through File > Exit.
# Usage: tools/package/test-package.sh [BUILD-DIR]   (default: build, configured as ./test does)
# Nothing is installed into the system but the tools the checks need.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
source "$source_dir/tools/setup/deps.sh"
source "$source_dir/tools/setup/xvfb.sh"
vistrel_install_packages "${VISTREL_PACKAGE_PACKAGES[@]}"

scratch=$(mktemp -d)
player_pid=""
cleanup() {
  [ -z "$player_pid" ] || kill "$player_pid" 2>/dev/null || true
  vistrel_xvfb_stop "$scratch/x-server"
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "test-package: $*" >&2
  exit 1
}

echo "--- Building the package"
cmake --build "$build" --target package
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$build/vistrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland ||
  fail "the package does not recommend qt6-wayland, which native Wayland sessions need"

echo "--- lintian"
lintian_status=0
lintian --fail-on error --display-info --display-experimental --pedantic "$deb" >"$scratch/lintian.log" 2>&1 ||
  lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (status $lintian_status)"

echo "--- Unpacking"
unpacked="$scratch/root"
dpkg -x "$deb" "$unpacked"
(cd "$unpacked" && find . -mindepth 1 \( -type l -printf '%M /%P -> %l\n' \) -o -printf '%M /%P\n') |
  LC_ALL=C sort -k2 >"$scratch/installed-paths.txt"
diff -u "$here/installed-paths.txt" "$scratch/installed-paths.txt" ||
  fail "the package's files differ from tools/package/installed-paths.txt (- listed, + packaged)"

echo "--- One version: $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's Version is not $version"
[ "$("$unpacked/usr/bin/vistrel-probe" --version)" = "vistrel-probe $version" ] ||
  fail "vistrel-probe --version does not print $version"
zcat "$unpacked/usr/share/doc/vistrel/changelog.gz" | head -n 1 | grep -q "^vistrel ($version) " ||
  fail "the changelog's latest entry is not $version"
grep -q "<release version=\"$version\"" "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream release entry is not $version"

echo "--- desktop-file-validate, appstreamcli"
desktop-file-validate "$unpacked/usr/share/applications/vistrel.desktop"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
appstreamcli validate-tree --no-net "$unpacked"

echo "--- Starting the unpacked player"
vistrel_xvfb_start "$scratch/x-server" --screen 1280x1024x24 >/dev/null || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
"$unpacked/usr/bin/vistrel" >"$scratch/player.log" 2>&1 &
player_pid=$!
# The main window is shown once FormCreate has opened the sample; a failed opening would
# hold start-up in its error box, and no window with this title would appear.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ Vistrel$' | head -n 1) ||
  { cat "$scratch/player.log" >&2; fail "no main window titled \" Vistrel\" appeared"; }
title=$(xdotool getwindowname "$window")
[ "$title" = " Vistrel" ] || fail "window title \"$title\", expected \" Vistrel\""
echo "main window $window: \"$title\", $(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
# File > Exit: a click on the menu bar's File, then, once the menu is up (a popup has no
# title to wait for, so its window is counted), the menu's last item.
visible_windows() { xdotool search --onlyvisible --pid "$player_pid" | wc -l; }
windows_before=$(visible_windows)
xdotool mousemove --window "$window" 14 8 click 1
deadline=$((SECONDS + 30))
until [ "$(visible_windows)" -gt "$windows_before" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the File menu did not open"
  sleep 0.1
done
xdotool key Up Return
status=0
timeout 60 tail --pid="$player_pid" -f /dev/null || fail "the player did not close through File > Exit"
wait "$player_pid" || status=$?
player_pid=""
[ "$status" -eq 0 ] || { cat "$scratch/player.log" >&2; fail "the player exited with status $status"; }
echo "closed through File > Exit, status 0"
echo "--- Package checks passed"
