#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Windows stage of ./test: builds the Windows tree and runs its tests under Wine.
#   tools/windows/test.sh [WINDOWS_BUILD [LINUX_BUILD]]   (default build-windows, build)
# Every core test program (DIR/core-tests.txt: the core, timing, path, colour, hostile-file
# and fuzz-replay tests and the Windows platform tests) runs under Wine in the tree's own
# prefix, headless; then the Windows probe is compared with the Linux one, whose tree is
# built here if it is missing. Any failure fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/deps.sh
windows=${1:-build-windows}
linux=${2:-build}

tools/windows/build.sh "$windows"
windows=$(cd "$windows" && pwd)

if [ ! -f "$linux/build.ninja" ]; then
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$linux" -j "${VISTREL_JOBS:-$(vistrel_jobs)}" --target vistrel-probe vistrel-mkogv >/dev/null

failed=()
passed=0
while read -r program; do
  [ -n "$program" ] || continue
  name=$(basename "$program" .exe)
  echo "wine: $name"
  # A bounded run: a test that hangs under Wine fails instead of stopping ./test.
  if timeout 1200 tools/windows/wine.sh "$windows/wine" "$program" --gtest_brief=1; then
    passed=$((passed + 1))
  else
    failed+=("$name")
  fi
done <"$windows/core-tests.txt"
((passed + ${#failed[@]} > 0)) || { echo "no Windows test programs in $windows/core-tests.txt"; exit 1; }

if tools/windows/compare-probes.sh "$linux" "$windows"; then
  passed=$((passed + 1))
else
  failed+=("probe comparison")
fi

# The test programs and the probe comparison, counted alike.
((${#failed[@]} == 0)) || echo "Failed under Wine: ${failed[*]}"
echo "Wine: $passed passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
