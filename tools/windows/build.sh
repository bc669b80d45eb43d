#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the Windows tree: the core, the player's class library, vistrel-probe.exe,
# vistrel-mkogv.exe and the test programs, cross-built for 64-bit Windows with mingw-w64.
#   tools/windows/build.sh [DIR]      (default build-windows)
# Installs the Debian packages it needs that are missing. libogg, libtheora and
# GoogleTest are built for Windows once into DIR/third-party and kept there. The
# programs land at the top of DIR. VISTREL_JOBS limits the parallel jobs. It builds only:
# tools/windows/package.sh DIR then makes the zip and the installer from the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source tools/setup/deps.sh
source tools/windows/third-party.sh
vistrel_install_packages "${VISTREL_WINDOWS_PACKAGES[@]}"
jobs=${VISTREL_JOBS:-$(vistrel_jobs)}

dir=${1:-build-windows}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
toolchain=$root/tools/windows/mingw-w64-x86_64.cmake

vistrel_windows_third_party "$dir/third-party" "$toolchain" "$jobs"

cmake -S . -B "$dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVISTREL_WINDOWS_PREFIX="$dir/third-party/prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTREL_BUILD_GUI=ON -DVISTREL_BUILD_BENCH=OFF -DVISTREL_WERROR="${VISTREL_WERROR:-ON}" >/dev/null
cmake --build "$dir" -j "$jobs"
