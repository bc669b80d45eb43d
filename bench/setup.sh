# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the benchmark scripts. Each script takes its build folder the same way and
# builds what it runs with vistrel_bench_build.
#
#   vistrel_bench_arguments "$@"
#     The build folder is the optional first argument (default: the repository's build);
#     a first argument that starts with "-" is an option, not a folder. Sets bench_build
#     to the folder and bench_args to the arguments after it.
#   vistrel_bench_build BUILD_DIR TARGET...
#     Installs what building takes and the peers in VISTREL_BENCH_PACKAGES (libyuv,
#     swscale, theora_dump_video, ffplay; a script that measures against none empties the
#     list), configures BUILD_DIR again (so that a folder configured before the peers were
#     installed looks for them) and builds the given targets.
#   now_ns; median and best (of the numbers on standard input, one a line)
#     For the figures of runs measured in turn.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$bench_root/tools/setup/deps.sh"

VISTREL_BENCH_PACKAGES=(libyuv-dev libswscale-dev libavutil-dev libtheora-bin ffmpeg xvfb xauth)

vistrel_bench_arguments() {
  bench_build=$bench_root/build
  if (($#)) && [[ $1 != -* ]]; then
    bench_build=$1
    shift
  fi
  bench_args=("$@")
}

vistrel_bench_build() {
  local build=$1
  shift
  vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_CHECK_BUILD_PACKAGES[@]}" "${VISTREL_BENCH_PACKAGES[@]}"
  cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(vistrel_jobs)" --target "$@" >/dev/null
}

now_ns() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
best() { sort -g | head -n 1; }
