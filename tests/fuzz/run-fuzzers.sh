#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the libFuzzer targets (clang, ASan+UBSan) in build-fuzz and runs each one for a
# bounded number of runs over a scratch copy of its committed seed corpus.
# Any crash, leak, sanitizer report, timeout or memory blow-up fails the run; the input
# that caused it is kept in build-fuzz/artifacts.
#
#   VISTREL_FUZZ_RUNS=N      runs per target (default: a bounded short run)
#   VISTREL_FUZZ_SECONDS=S   time cap per target in seconds
#   VISTREL_FUZZ_TARGETS="…" the targets to run (default: all)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/setup/deps.sh"
build="$root/build-fuzz"
corpus_root="$root/tests/fuzz/corpus"

declare -A default_runs=([fuzz_theora_video]=10000 [fuzz_path_rules]=100000 [fuzz_frame_count]=20000)
declare -A corpus_of=([fuzz_theora_video]=theora_video [fuzz_path_rules]=path_rules [fuzz_frame_count]=frame_count)
targets=(${VISTREL_FUZZ_TARGETS:-fuzz_theora_video fuzz_path_rules fuzz_frame_count})
seconds=${VISTREL_FUZZ_SECONDS:-25}
jobs=$(vistrel_jobs)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVISTREL_WERROR=ON -DVISTREL_FUZZ=ON -DVISTREL_SANITIZE=ON -DVISTREL_BUILD_GUI=OFF -DVISTREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
unset LSAN_OPTIONS

status=0
for target in "${targets[@]}"; do
  name=${corpus_of[$target]}
  runs=${VISTREL_FUZZ_RUNS:-${default_runs[$target]}}
  mkdir -p "$scratch/$name"
  cp "$corpus_root/$name"/. "$scratch/$name" -r
  echo "fuzz: $target, $runs runs at most, ${seconds}s at most"
  log="$scratch/$target.log"
  if "$build/tests/fuzz/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      "$scratch/$name" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done ' "$log" || true
  else
    status=1
    echo "fuzz: $target FAILED; its input is in $artifacts"
    tail -n 60 "$log"
  fi
done
exit "$status"
