#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the soak program and runs it; the options are passed on (--loops N --cycles N
# --tick SECONDS). It prints resident memory figures, it does not judge them.
#   bench/soak/run-soak.sh [BUILD_DIR] [options...]
#   VISTREL_SOAK_UNDER  a command to run it under, e.g. "valgrind --leak-check=full"
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
VISTREL_BENCH_PACKAGES=()  # the soak measures against no peer
vistrel_bench_arguments "$@"
build=$bench_build
vistrel_bench_build "$build" vistrel-soak
# shellcheck disable=SC2086
exec ${VISTREL_SOAK_UNDER:-} "$build/bench/vistrel-soak" "${bench_args[@]}"
