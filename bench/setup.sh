# Sourced by the benchmark scripts: installs what building and measuring against the named
# peers takes (libyuv, swscale, theora_dump_video, ffplay), then configures BUILD_DIR if it has
# no build yet and builds the given targets.
#   vistrel_bench_build BUILD_DIR TARGET...
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$bench_root/tools/setup/deps.sh"

VISTREL_BENCH_PACKAGES=(libyuv-dev libswscale-dev libavutil-dev libtheora-bin ffmpeg xvfb xauth)

vistrel_bench_build() {
  local build=$1
  shift
  vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_BENCH_PACKAGES[@]}"
  # A build folder configured before the peers were installed must look for them again.
  cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}
