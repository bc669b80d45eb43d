#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The shipped files, checked as a Windows user would meet them:
#   tools/windows/test-installer.sh BUILD_WINDOWS_DIR
# run after tools/windows/build.sh and tools/windows/package.sh BUILD_WINDOWS_DIR. The
# zip's listing and files first; then, in a fresh Wine prefix of its own on a private X
# server, vistrel-<version>-setup.exe /S (machine-wide, an administrator's default) and
# then /S /CurrentUser: the installed
# files, the Start-menu shortcut and the Apps & features entry; the installed player
# starting on its sample (its main window up, no error box) and closing; the uninstaller
# from the entry's UninstallString showing its confirmation page (read through
# vistrel-window-text.exe) and cancelled there; the uninstaller from the entry's
# QuietUninstallString; and nothing of the installation left in the prefix afterwards. One
# line per check; the exit status is non-zero when any check fails. The prefix and the X
# server go at the end.
set -uo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_WINDOWS_DIR" >&2
  exit 2
fi
dir=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
root=$PWD
source tools/setup/deps.sh
source tools/setup/xvfb.sh
vistrel_install_packages "${VISTREL_WINDOWS_PACKAGES[@]}" || exit 1

version=$(sed -n 's/^#define VOK_VERSION "\(.*\)"$/\1/p' "$dir/generated/VOK_Version.h" 2>/dev/null)
setup=$dir/vistrel-$version-setup.exe
zip=$dir/vistrel-$version-win64.zip
if [ -z "$version" ] || [ ! -f "$setup" ] || [ ! -f "$zip" ]; then
  echo "test-installer.sh: no packages of version '${version}' in $dir: run tools/windows/build.sh $1 and tools/windows/package.sh $1 first" >&2
  exit 1
fi

failures=0
pass() { echo "ok      $*"; }
fail() {
  echo "FAILED  $*"
  failures=$((failures + 1))
}
# check DESCRIPTION COMMAND...: one line for the check, by the command's status.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# expect DESCRIPTION ACTUAL EXPECTED
expect() {
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: '$2', not '$3'"; fi
}

# --- The zip ---------------------------------------------------------------------------------
listing=$(cmake -E tar tf "$zip" 2>&1 | sort)
wanted=$(for entry in "" videos/ videos/Vistrel.ogv README.md LICENSE vistrel.exe; do
  echo "vistrel-$version/$entry"
done | sort)
expect "the zip holds vistrel-$version/ with vistrel.exe, videos/Vistrel.ogv, README.md and LICENSE" \
  "$(echo "$listing" | tr '\n' ' ')" "$(echo "$wanted" | tr '\n' ' ')"


# --- The installer's pictures ------------------------------------------------------------------
# 24-bit bitmaps at the sizes of NSIS's pages: width, height, planes and bits per pixel.
bitmap_format() { od -An -t d4 -j 18 -N 8 "$1" | xargs echo "$(od -An -t d2 -j 26 -N 4 "$1" | xargs)"; }
expect "the welcome and finish pages' picture is 164 x 314 in 24 bits" \
  "$(bitmap_format "$dir/resources/InstallerSide.bmp" 2>&1)" "1 24 164 314"
expect "the header's picture is 150 x 57 in 24 bits" \
  "$(bitmap_format "$dir/resources/InstallerHeader.bmp" 2>&1)" "1 24 150 57"

# --- A fresh prefix on a private X server ----------------------------------------------------
work=$(mktemp -d "$dir/installer-test.XXXXXX")
player_pid=""
cleanup() {
  if [ -n "$player_pid" ] && kill -0 "$player_pid" 2>/dev/null; then
    kill "$player_pid" 2>/dev/null
  fi
  # Ends what is left in this test's own prefix (its wineserver and the programs it runs).
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  vistrel_xvfb_stop "$work/x"
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
for file in vistrel.exe videos/Vistrel.ogv README.md LICENSE; do
  source_file=$root/$file
  [ "$file" = vistrel.exe ] && source_file=$dir/vistrel.exe
  check "the zip's $file is the one built" cmp -s "$source_file" "$work/zip/vistrel-$version/$file"
done

# As tools/windows/wine.sh: no Wine messages, no Mono or Gecko installers; and no menu
# entries of the build machine's own desktop for the shortcuts the installer makes.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The player draws with Mesa's software renderer through Wine's WGL, as in the GUI tests.
export LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY
if ! vistrel_xvfb_start "$work/x" --screen 1280x1024x24 >/dev/null; then
  fail "a private X server starts"
  exit 1
fi
if ! timeout 300 wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || ! timeout 120 wineserver --wait; then
  cat "$work/wineboot.log"
  fail "Wine makes a fresh prefix"
  exit 1
fi

# Every program has ended and the prefix is written back to its files.
settle() { timeout 120 wineserver --wait; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r'; }
# reg_value HIVE NAME: the value's data from the entry, empty when missing.
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vistrel'
reg_value() {
  wine reg query "$1\\$uninstall_key" /v "$2" </dev/null 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
has_key() { wine reg query "$1\\$uninstall_key" </dev/null >/dev/null 2>&1; }
lacks_key() { ! has_key "$1"; }
# Files of the prefix other than Wine's own temporary ones.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -path './windows/temp' -prune -o -print) | sort
}
# entry_command STRING: command_line becomes the program and the arguments of an entry's
# "\"PROGRAM\" ARGUMENTS" string.
entry_command() {
  local program=${1#\"}
  program=${program%%\"*}
  local arguments
  read -r -a arguments <<<"${1#\""$program"\"}"
  command_line=("$program" "${arguments[@]}")
}
# Reads and clicks the installer's and uninstaller's windows (tools/windows/window-text).
window_text() { wine "$dir/vistrel-window-text.exe" "$@" </dev/null 2>&1 | tr -d '\r'; }
# Polls (bounded) until process PID has ended.
wait_for_exit() {
  local pid=$1 tries=300
  while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  ! kill -0 "$pid" 2>/dev/null
}

settle
prefix_files >"$work/before.txt"
grep -il vistrel "$WINEPREFIX"/*.reg >"$work/registry-before.txt"
local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
program_data=$(windows_variable ProgramData)

installed=(vistrel.exe videos/Vistrel.ogv README.md LICENSE Uninstall.exe)
sources=("$dir/vistrel.exe" "$root/videos/Vistrel.ogv" "$root/README.md" "$root/LICENSE" "")

for mode in AllUsers CurrentUser; do
  if [ "$mode" = AllUsers ]; then
    hive=HKLM other=HKCU folder='C:\Program Files\Vistrel' menu="$program_data\\Microsoft\\Windows\\Start Menu\\Programs"
  else
    hive=HKCU other=HKLM folder="$local_app_data\\Programs\\Vistrel" menu="$app_data\\Microsoft\\Windows\\Start Menu\\Programs"
  fi
  # Wine's user is an administrator, who gets the machine-wide installation without asking
  # for it; the uninstaller then takes /AllUsers from the entry.
  switches=(/S)
  [ "$mode" = CurrentUser ] && switches+=(/CurrentUser)
  echo "--- setup ${switches[*]}"
  check "$mode: the installer ends with status 0" timeout 300 wine "$setup" "${switches[@]}" </dev/null
  settle
  unix_folder=$(unix_path "$folder")
  shortcut=$(unix_path "$menu\\Vistrel.lnk")

  # The files, byte for byte, and nothing else.
  for i in "${!installed[@]}"; do
    file=${installed[$i]}
    if [ -z "${sources[$i]}" ]; then
      check "$mode: $folder\\${file//\//\\} is installed" test -s "$unix_folder/$file"
    else
      check "$mode: $folder\\${file//\//\\} is installed as built" cmp -s "${sources[$i]}" "$unix_folder/$file"
    fi
  done
  expect "$mode: the folder holds the installed files only" \
    "$( (cd "$unix_folder" 2>/dev/null && find . -type f | sort) | tr '\n' ' ')" \
    "$(printf './%s\n' "${installed[@]}" | sort | tr '\n' ' ')"
  check "$mode: the Start-menu shortcut $menu\\Vistrel.lnk points at the installed player" \
    grep -aqiF "$folder\\vistrel.exe" "$shortcut"

  # The Apps & features entry, in the mode's own hive only.
  expect "$mode: $hive entry DisplayName" "$(reg_value $hive DisplayName)" "Vistrel"
  expect "$mode: $hive entry DisplayVersion" "$(reg_value $hive DisplayVersion)" "$version"
  expect "$mode: $hive entry Publisher" "$(reg_value $hive Publisher)" "Vistrel contributors"
  expect "$mode: $hive entry DisplayIcon" "$(reg_value $hive DisplayIcon)" "$folder\\vistrel.exe,0"
  expect "$mode: $hive entry InstallLocation" "$(reg_value $hive InstallLocation)" "$folder"
  expect "$mode: $hive entry UninstallString" "$(reg_value $hive UninstallString)" "\"$folder\\Uninstall.exe\" /$mode"
  quiet=$(reg_value $hive QuietUninstallString)
  expect "$mode: $hive entry QuietUninstallString" "$quiet" "\"$folder\\Uninstall.exe\" /S /$mode"
  expect "$mode: $hive entry NoModify" "$(reg_value $hive NoModify)" "0x1"
  expect "$mode: $hive entry NoRepair" "$(reg_value $hive NoRepair)" "0x1"
  size=$(reg_value $hive EstimatedSize)
  check "$mode: $hive entry EstimatedSize ($size KiB) counts the installed files" \
    test $((${size:-0})) -ge $(($(du -sk "$unix_folder" | cut -f1) / 2))
  check "$mode: no entry under $other" lacks_key $other

  # The installed player opens its sample: its main window " Vistrel" comes up and no error
  # box "Vistrel" does. The sample is opened while the main window is created, before it is
  # shown, so the first of the two to appear tells which way the start went.
  timeout 300 wine "$folder\\vistrel.exe" </dev/null >"$work/player.log" 2>&1 &
  player_pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name '^ ?Vistrel$' >/dev/null 2>&1
  check "$mode: the installed player shows its main window \" Vistrel\"" \
    test -n "$(xdotool search --onlyvisible --name '^ Vistrel$' 2>/dev/null)"
  check "$mode: the installed player shows no error box" \
    test -z "$(xdotool search --onlyvisible --name '^Vistrel$' 2>/dev/null)"
  # Closed as Windows closes a program's windows: WM_CLOSE to each.
  wine taskkill /IM vistrel.exe </dev/null >/dev/null 2>&1
  if wait_for_exit "$player_pid"; then
    wait "$player_pid"
    expect "$mode: the player ends on WM_CLOSE with status 0" "$?" 0
  else
    fail "$mode: the player ends on WM_CLOSE"
    kill "$player_pid" 2>/dev/null
    wait "$player_pid"
  fi
  player_pid=""
  settle

  # Started from Apps & features (the entry's UninstallString), the uninstaller asks first:
  # its first page is the confirmation, not the removal's progress, and Cancel leaves the
  # installation as it was. The uninstaller copies itself to the temporary folder and
  # returns at once; the copy has finished when every program of the prefix has.
  entry_command "$(reg_value $hive UninstallString)"
  wine "${command_line[@]}" </dev/null >/dev/null 2>&1
  check "$mode: the interactive uninstaller shows its confirmation page" \
    window_text wait-text "Vistrel Uninstall" "Click Uninstall to start the uninstallation."
  check "$mode: the interactive uninstaller removes nothing before it is confirmed" \
    test -z "$(window_text list "Vistrel Uninstall" | grep -P '^msctls_progress32\tvisible')"
  check "$mode: the confirmation page's Cancel closes the uninstaller" window_text click "Vistrel Uninstall" Cancel
  settle
  expect "$mode: cancelled, the uninstaller leaves the installed files" \
    "$( (cd "$unix_folder" 2>/dev/null && find . -type f | sort) | tr '\n' ' ')" \
    "$(printf './%s\n' "${installed[@]}" | sort | tr '\n' ' ')"
  check "$mode: cancelled, the uninstaller leaves the $hive entry" has_key $hive

  # The uninstaller as Apps & features runs it quietly.
  entry_command "$quiet"
  check "$mode: the uninstaller ends with status 0" timeout 300 wine "${command_line[@]}" </dev/null
  settle
  check "$mode: the uninstaller removes $folder" test ! -e "$unix_folder"
  check "$mode: the uninstaller removes the shortcut" test ! -e "$shortcut"
  check "$mode: the uninstaller removes the $hive entry" lacks_key $hive
done

# Nothing the two installations made is left: no file, no folder, no registry entry.
settle
prefix_files >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | tr '\n' ' ')
expect "nothing installed is left in the prefix's files" "$left" ""
expect "no registry file of the prefix mentions Vistrel any more" \
  "$(grep -il vistrel "$WINEPREFIX"/*.reg | tr '\n' ' ')" "$(tr '\n' ' ' <"$work/registry-before.txt")"

if [ "$failures" -gt 0 ]; then
  echo "Installer: FAILED (the lines above say what)"
  exit 1
fi
echo "Installer: every check passed"
