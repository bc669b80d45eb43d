#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Opening a short and a long file: the frame count the open makes (fast), the same count
# through libogg in 4096-byte pieces (reference), the whole open with counting (headers,
# count, first frame decoded), and oggz-info reading the same file, run alternately RUNS
# times in one go, each as a process of its own, with the file in the page cache.
# Prints each run, the best and the median of each, and their ratios to oggz-info.
#
#   bench/open/run-open.sh [BUILD_DIR] [RUNS]
#
# The short file is the sample, videos/Vistrel.ogv. The long one, ten minutes of 1280x720 at
# 25 fps with a Vorbis tone (about 440 MB), is the one the playback benchmark starts on too,
# made once into BUILD_DIR/bench/files by vistrel_long_ogv (bench/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
runs=${bench_args[0]:-5}
VISTREL_BENCH_PACKAGES=(oggz-tools ffmpeg)
vistrel_bench_build "$build" vistrel-open-bench
build=$(cd "$build" && pwd)
bench=$build/bench/vistrel-open-bench

long=$(vistrel_long_ogv "$build")
short=$root/videos/Vistrel.ogv

elapsed_ms() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN { printf "%.3f", (b - a) / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

steps=(fast reference open oggz-info)

# One step as a process: its wall time in ms, the time of the step itself inside the
# process (for oggz-info the same wall time) and the frame count it printed.
run_step() {
  local step=$1 file=$2 start output wall
  start=$(now_ns)
  if [ "$step" = oggz-info ]; then
    oggz-info "$file" >/dev/null
    wall=$(elapsed_ms "$start")
    echo "$wall $wall -"
  else
    output=$("$bench" "$step" "$file")
    wall=$(elapsed_ms "$start")
    echo "$wall $(awk '{ print $4, $2 }' <<<"$output")"
  fi
}

figure() {  # figure best|median "list of values"
  tr ' ' '\n' <<<"$2" | grep . | "$1"
}

measure_file() {
  local file=$1 run step wall inner count
  declare -A walls=() inners=() frames=()
  cat "$file" >/dev/null  # into the page cache: every step reads it from memory
  echo "file: $file ($(stat -c %s "$file") bytes)"
  for ((run = 1; run <= runs; ++run)); do
    printf 'run %d:' "$run"
    for step in "${steps[@]}"; do
      read -r wall inner count < <(run_step "$step" "$file")
      walls[$step]+="$wall "
      inners[$step]+="$inner "
      frames[$step]=$count
      printf '  %s %.1f ms (%.1f)' "$step" "$wall" "$inner"
    done
    echo
  done
  echo "  (process wall time; in brackets the step alone inside the process)"
  local kind oggz
  for kind in best median; do
    oggz=$(figure "$kind" "${walls[oggz-info]}")
    for step in "${steps[@]}"; do
      wall=$(figure "$kind" "${walls[$step]}")
      inner=$(figure "$kind" "${inners[$step]}")
      printf '  %-6s %-10s frame count %-6s %9.1f ms (%9.1f)   to oggz-info %s (%s)\n' "$kind" "$step" \
        "${frames[$step]}" "$wall" "$inner" "$(ratio "$wall" "$oggz")" "$(ratio "$inner" "$oggz")"
    done
  done
}

measure_file "$short"
measure_file "$long"
