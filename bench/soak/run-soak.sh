#!/usr/bin/env bash
# Builds the soak program and runs it; any options are passed on (--loops N --cycles N
# --tick SECONDS). It prints resident memory figures, it does not judge them.
#   VISTREL_BUILD_DIR   the build folder to use (default: the repository's build)
#   VISTREL_SOAK_UNDER  a command to run it under, e.g. "valgrind --leak-check=full"
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VISTREL_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target vistrel-soak >/dev/null
# shellcheck disable=SC2086
exec ${VISTREL_SOAK_UNDER:-} "$build/bench/vistrel-soak" "$@"
