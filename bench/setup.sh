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
#     Prints the path of the long file the benchmarks open or start on:
#     BUILD_DIR/bench/files/long-720p25.ogv, ten minutes of 1280x720 at 25 fps with a Vorbis
#     tone (about 440 MB), made once by ffmpeg from its synthetic sources (kept for later
#     runs, never committed): one minute is encoded and then copied ten times over into one
#     stream. Bit-exact: the same bytes on every run.
#   now_ns; median and best (of the numbers on standard input, one a line)
#     For the figures of runs measured in turn.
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
  vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_CHECK_BUILD_PACKAGES[@]}" "${VISTREL_BENCH_PACKAGES[@]}"
  cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(vistrel_jobs)" --target "$@" >/dev/null
}

vistrel_long_ogv() {
  local files=$1/bench/files
  local long=$files/long-720p25.ogv minute=$files/long-720p25.minute.ogv
  if [ ! -f "$long" ]; then
    vistrel_install_packages ffmpeg >&2
    mkdir -p "$files"
    echo "making $long" >&2
    local exact=(-fflags +bitexact -flags +bitexact -map_metadata -1)
    ffmpeg -nostdin -hide_banner -loglevel error -y \
      -f lavfi -i testsrc2=size=1280x720:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 60 \
      -c:v libtheora -q:v 9 -g 250 -c:a libvorbis -q:a 3 "${exact[@]}" "$minute"
    ffmpeg -nostdin -hide_banner -loglevel error -y -stream_loop 9 -i "$minute" -c copy "${exact[@]}" \
      -f ogg "$long.part"
    mv "$long.part" "$long"
    rm -f "$minute"
  fi
  echo "$long"
}

now_ns() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
best() { sort -g | head -n 1; }
