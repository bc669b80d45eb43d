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
#     swscale, theora_dump_video, ffplay, and the X library the screen watcher is built
#     with; a script that measures against none empties the list), configures BUILD_DIR
#     again (so that a folder configured before the peers were installed looks for them)
#     and builds the given targets.
#   vistrel_long_ogv BUILD_DIR
#     Prints the path of a long file for the benchmarks that open or start on one:
#     BUILD_DIR/bench/files/long-720p30.ogv, 10 minutes of 1280x720 at 30 fps (about 520 MB),
#     made once with ffmpeg: 10 s of its synthetic test picture encoded with libtheora, then
#     60 copies of those packets one after the other. Bit-exact: the same bytes on every run.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$bench_root/tools/setup/deps.sh"

VISTREL_BENCH_PACKAGES=(libyuv-dev libswscale-dev libavutil-dev libtheora-bin ffmpeg xvfb xauth libx11-dev)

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
  vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_BENCH_PACKAGES[@]}"
  cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(vistrel_jobs)" --target "$@" >/dev/null
}

vistrel_long_ogv() {
  local files=$1/bench/files
  local long=$files/long-720p30.ogv piece=$files/long-720p30-10s.ogv
  if [ ! -f "$long" ]; then
    vistrel_install_packages ffmpeg >&2
    mkdir -p "$files"
    echo "making $long" >&2
    local exact=(-fflags +bitexact -flags:v +bitexact)
    ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30 -t 10 \
      -c:v libtheora -q:v 8 "${exact[@]}" "$piece"
    ffmpeg -nostdin -y -loglevel error -stream_loop 59 -i "$piece" -c copy "${exact[@]}" -f ogg "$long.part"
    mv "$long.part" "$long"
    rm -f "$piece"
  fi
  echo "$long"
}
