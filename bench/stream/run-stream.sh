#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the stream benchmark and runs it; the options are passed on (--seconds S). It
# prints figures, it does not judge them.
#   bench/stream/run-stream.sh [BUILD_DIR] [options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
VISTREL_BENCH_PACKAGES=()  # measured against no peer: the figures compare this player's behaviour
vistrel_bench_arguments "$@"
build=$bench_build
vistrel_bench_build "$build" vistrel-stream-bench
exec "$build/bench/vistrel-stream-bench" "${bench_args[@]}"
