#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Decoding and converting every frame of a 1080p file with the core (vistrel-probe bench:
# open with counting + decode + ConvertFrame on the fast path, the probe's "total" line)
# against libtheora's own decoder (theora_dump_video -o /dev/null, whole process), run
# alternately RUNS times in one go; prints each run, the best and the median, and the ratios.
#
#   bench/pipeline.sh [BUILD_DIR] [FILE.ogv] [RUNS]
#
# Without FILE a 1920x1088 clip (picture 1920x1080, 150 frames at 30 fps) is made with
# vistrel-mkogv under BUILD_DIR/bench-material/ (kept for later runs, never committed).
set -euo pipefail

source "$(dirname "$0")/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
file=${bench_args[0]:-}
runs=${bench_args[1]:-5}
probe="$build/tools/vistrel-probe"
maker="$build/tools/vistrel-mkogv"
vistrel_bench_build "$build" vistrel-probe vistrel-mkogv

if [ -z "$file" ]; then
  file="$build/bench-material/hd1080.ogv"
  if [ ! -f "$file" ]; then
    [ -x "$maker" ] || { echo "$maker not built" >&2; exit 1; }
    mkdir -p "$(dirname "$file")"
    echo "making $file ..." >&2
    "$maker" "$file" --size 1920x1088 --picture 0,4,1920,1080 --fps 30/1 --frames 150
  fi
fi


probe_ms=()
dump_ms=()
for ((run = 1; run <= runs; ++run)); do
  start=$(now_ns)
  theora_dump_video -o /dev/null "$file" >/dev/null 2>&1
  dump=$(awk -v a="$start" -v b="$(now_ns)" 'BEGIN { printf "%.3f", (b - a) / 1e6 }')
  total=$("$probe" bench "$file" | awk -F'[: ]+' '/^total:/ { print $2 }')
  probe_ms+=("$total")
  dump_ms+=("$dump")
  printf 'run %d: vistrel-probe bench total %10.3f ms   theora_dump_video %10.3f ms\n' "$run" "$total" "$dump"
done

probe_best=$(printf '%s\n' "${probe_ms[@]}" | best)
dump_best=$(printf '%s\n' "${dump_ms[@]}" | best)
probe_median=$(printf '%s\n' "${probe_ms[@]}" | median)
dump_median=$(printf '%s\n' "${dump_ms[@]}" | median)
echo "file: $file"
"$probe" info "$file" | sed 's/^/  /'
printf 'best:   vistrel-probe %10.3f ms   theora_dump_video %10.3f ms   ratio %.3f\n' \
  "$probe_best" "$dump_best" "$(awk -v a="$probe_best" -v b="$dump_best" 'BEGIN { print a / b }')"
printf 'median: vistrel-probe %10.3f ms   theora_dump_video %10.3f ms   ratio %.3f\n' \
  "$probe_median" "$dump_median" "$(awk -v a="$probe_median" -v b="$dump_median" 'BEGIN { print a / b }')"
