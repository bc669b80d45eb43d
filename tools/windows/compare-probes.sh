#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Windows probe under Wine against the Linux probe, on the test-file maker's files of
# every pixel format: the same info lines and info --json documents, byte-identical PPM
# frames, the same bench stages, and maker files that come out byte for byte the same on
# both; then the same document, messages and exit status for several files at once, a file
# that does not open, a frame above the size limit and a bad argument.
#   tools/windows/compare-probes.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine_run() { "$here/wine.sh" "$windows/wine" "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # both probes get the same relative names, so they print the same ones

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Pixel format, then the maker's options: odd picture offsets and a rate whose frame
# times are not exact in binary go with each.
cases=(
  "420 --size 96x64 --picture 3,5,85,53 --fps 30000/1001 --frames 14 --dup 4,5"
  "422 --size 80x48 --picture 1,2,75,43 --fps 25/1 --frames 12"
  "444 --size 64x64 --fps 24000/1001 --frames 10 --keyint 4"
)
for entry in "${cases[@]}"; do
  read -r format options <<<"$entry"
  name=clip$format.ogv
  # shellcheck disable=SC2086  # the options are words
  "$linux/tools/vistrel-mkogv" "$name" --format "$format" $options
  # shellcheck disable=SC2086
  wine_run "$windows/vistrel-mkogv.exe" "w$name" --format "$format" $options
  cmp -s "$name" "w$name" || fail "$format: the Windows maker's file differs from the Linux maker's"

  "$linux/tools/vistrel-probe" info "$name" >"linux-info-$format.txt"
  wine_run "$windows/vistrel-probe.exe" info "$name" | tr -d '\r' >"windows-info-$format.txt"
  diff -u "linux-info-$format.txt" "windows-info-$format.txt" || fail "$format: info lines differ"

  "$linux/tools/vistrel-probe" info --json "$name" >"linux-json-$format.txt"
  wine_run "$windows/vistrel-probe.exe" info --json "$name" | tr -d '\r' >"windows-json-$format.txt"
  diff -u "linux-json-$format.txt" "windows-json-$format.txt" || fail "$format: info --json documents differ"

  "$linux/tools/vistrel-probe" frames "$name" "linux-$format"
  wine_run "$windows/vistrel-probe.exe" frames "$name" "windows-$format"
  frames=$(find "linux-$format" -name '*.ppm' | wc -l)
  [ "$frames" -gt 0 ] || fail "$format: the Linux probe wrote no frames"
  diff -r "linux-$format" "windows-$format" >/dev/null || fail "$format: the PPM frames differ"

  # Timings differ by nature: the stages and their order must not.
  "$linux/tools/vistrel-probe" bench "$name" | cut -d: -f1 >"linux-bench-$format.txt"
  wine_run "$windows/vistrel-probe.exe" bench "$name" | tr -d '\r' | cut -d: -f1 >"windows-bench-$format.txt"
  diff -u "linux-bench-$format.txt" "windows-bench-$format.txt" || fail "$format: bench stages differ"
  echo "$format: info, info --json, $frames frames and bench stages alike"
done

# Both probes' standard output, standard error and exit status for one command line.
compare_run() {
  local what=$1 status
  shift
  status=0
  "$linux/tools/vistrel-probe" "$@" >linux-out.txt 2>linux-err.txt || status=$?
  echo "exit $status" >>linux-err.txt
  status=0
  wine_run "$windows/vistrel-probe.exe" "$@" >windows-out.txt 2>windows-err.txt || status=$?
  echo "exit $status" >>windows-err.txt
  for stream in out err; do
    tr -d '\r' <"windows-$stream.txt" >"windows-$stream.unix.txt"
    diff -u "linux-$stream.txt" "windows-$stream.unix.txt" || fail "$what: standard $stream or exit status differs"
  done
}
compare_run "several files and a missing one" info --json clip420.ogv missing.ogv clip422.ogv clip444.ogv
compare_run "a frame above the size limit" frames clip420.ogv refused --max-size 95
compare_run "a bad argument" bench clip420.ogv --repeat 0
compare_run "a command's help" frames --help
echo "Probe comparison: several files, errors, the size limit and help alike"

if ((failures)); then
  echo "$failures probe comparisons failed"
  exit 1
fi
echo "Probe comparison: the files of all ${#cases[@]} pixel formats alike"
