#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Our colour conversion paths against libyuv's I420ToRGB24 and swscale's yuv420p->rgb24 on the
# same decoded 1080p frames, one thread; prints time per frame and the ratios.
#   bench/colour/run-colour.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/setup.sh"
vistrel_bench_arguments "$@"
build=$bench_build
vistrel_bench_build "$build" vistrel-colour-bench
exec "$build/bench/vistrel-colour-bench" --frames=8 --rounds=400 "${bench_args[@]}"
