#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# By hand: builds the fuzz targets with AFL++'s compiler (ASan+UBSan) in build-afl and
# runs afl-fuzz on one of them, with the page-checksum post-processor for the Ogg
# targets. Needs Debian's afl++.
#   run-afl.sh [fuzz_theora_video|fuzz_frame_count|fuzz_path_rules] [SECONDS] [OUTPUT_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
target=${1:-fuzz_theora_video}
seconds=${2:-600}
output=${3:-$root/build-afl/findings-$target}
build="$root/build-afl"
declare -A corpus_of=([fuzz_theora_video]=theora_video [fuzz_path_rules]=path_rules [fuzz_frame_count]=frame_count)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=afl-clang-fast -DCMAKE_CXX_COMPILER=afl-clang-fast++ \
  -DVISTREL_FUZZ=ON -DVISTREL_SANITIZE=ON -DVISTREL_BUILD_GUI=OFF -DVISTREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "$target"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
export ASAN_OPTIONS="abort_on_error=1:symbolize=0:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1"
if [ "$target" != fuzz_path_rules ]; then
  clang++ -std=c++20 -O2 -shared -fPIC -I"$root" "$root/tests/fuzz/afl/AflFixChecksums.cpp" \
    -o "$build/afl-fix-checksums.so" -logg
  export AFL_CUSTOM_MUTATOR_LIBRARY="$build/afl-fix-checksums.so"
fi
exec afl-fuzz -i "$root/tests/fuzz/corpus/${corpus_of[$target]}" -o "$output" -m none -t 10000 \
  -V "$seconds" -- "$build/tests/fuzz/$target"
