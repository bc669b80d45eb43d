#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds what Vistrel ships twice from one commit and checks that both builds give the same
# bytes: the Debian package, the Windows zip and the Windows installer. Each build runs in
# a fresh clone of its own, in folders of different names and depths and under different
# umasks, as two packagers' machines would differ; nothing of this work tree's builds is
# used. Prints each artefact's SHA-256 from both builds; where they differ, which files in
# it differ. The exit status is non-zero when anything differs.
#   tools/package/check-reproducible.sh [COMMIT]     (default HEAD; only committed work counts)
# VISTREL_REPRODUCIBLE_WINDOWS=0 leaves out the Windows packages (whose trees fetch and build
# libogg and libtheora from Debian's source packages). VISTREL_JOBS limits the parallel jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tools/setup/deps.sh"
commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")
windows=${VISTREL_REPRODUCIBLE_WINDOWS:-1}
jobs=${VISTREL_JOBS:-$(vistrel_jobs)}
vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_PACKAGE_PACKAGES[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clones=("$scratch/first/vistrel" "$scratch/the-second-builder/src/vistrel-clone")
umasks=(022 002)

# build_once CLONE UMASK: the clone at COMMIT, its package, and its Windows tree's packages.
build_once() {
  local clone=$1 log=$1.log
  umask "$2"
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-checkout "$root" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DVISTREL_BUILD_BENCH=OFF -DVISTREL_WERROR=ON >"$log" 2>&1
  cmake --build "$clone/build" -j "$jobs" --target package >>"$log" 2>&1
  if [ "$windows" != 0 ]; then
    VISTREL_JOBS=$jobs "$clone/tools/windows/build.sh" "$clone/build-windows" >>"$log" 2>&1
    "$clone/tools/windows/package.sh" "$clone/build-windows" >>"$log" 2>&1
  fi
}

# The artefacts of one build, relative to its clone.
artefacts() {
  (cd "$1" && ls build/vistrel_*.deb && if [ "$windows" != 0 ]; then
    ls build-windows/vistrel-*-win64.zip build-windows/vistrel-*-setup.exe
  fi)
}

# Unpacks an artefact into a folder, as far as it can be: the package's members, control
# data and files; the zip's files. The installer is one compressed block: compared whole.
unpack() {
  local file=$1 into=$2
  mkdir -p "$into"
  case $file in
    *.deb)
      (cd "$into" && ar x "$file")
      dpkg-deb -e "$file" "$into/control"
      dpkg-deb -x "$file" "$into/data"
      dpkg-deb -c "$file" >"$into/listing"
      ;;
    *.zip)
      (cd "$into" && unzip -q "$file")
      unzip -Z -v "$file" | grep -v '^Archive:' >"$into/listing"
      ;;
  esac
}

for i in 0 1; do
  start=$SECONDS
  echo "--- Build $((i + 1)) in ${clones[$i]} (umask ${umasks[$i]})"
  if ! (build_once "${clones[$i]}" "${umasks[$i]}"); then
    tail -n 40 "${clones[$i]}.log" >&2
    echo "check-reproducible: build $((i + 1)) failed" >&2
    exit 1
  fi
  echo "built in $((SECONDS - start)) s"
done

status=0
mapfile -t names < <(artefacts "${clones[0]}")
for name in "${names[@]}"; do
  first=${clones[0]}/$name second=${clones[1]}/$name
  sums=$(sha256sum "$first" "$second" | cut -d' ' -f1 | uniq)
  if [ "$(echo "$sums" | wc -l)" -eq 1 ] && [ -f "$second" ]; then
    echo "same      $sums  $(basename "$name")"
    continue
  fi
  status=1
  echo "DIFFERENT $(basename "$name"):"
  sha256sum "$first" "$second" | sed 's/^/            /'
  unpack "$first" "$scratch/diff/1/$name"
  unpack "$second" "$scratch/diff/2/$name"
  (cd "$scratch/diff" && diff -rq "1/$name" "2/$name" | sed 's/^/            /') || true
done
if [ "$status" -ne 0 ]; then
  echo "check-reproducible: the two builds of $commit differ (above)"
  exit 1
fi
echo "check-reproducible: the two builds of $commit give the same bytes"
