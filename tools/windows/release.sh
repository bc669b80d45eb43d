#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Makes the Windows packages a user downloads, the same bytes on whichever Debian makes them:
#   tools/windows/release.sh [COMMIT [OUTDIR]]   (default HEAD, release-windows)
#   OUTDIR/vistrel-<version>-win64.zip, OUTDIR/vistrel-<version>-setup.exe
#   OUTDIR/toolchain.txt                         the versions of the Debian packages they
#                                                were made with
# The programs are the compiler's: mingw-w64's GCC, binutils and runtime, its zlib and NSIS
# differ between Debian releases, so the packages are always made with Debian 12's. On a
# Debian 12 host the committed COMMIT (uncommitted changes do not count) is cloned into a
# fresh folder, built (build.sh) and packaged (package.sh) there. On any other host the same
# runs inside a minimal Debian 12 root (tools/setup/debian-roots.sh: the pristine bookworm
# root of the cache, made when missing, and a throw-away copy of it), whose apt entries are
# the machine's own for its release and their updates, renamed to Debian 12's, upgraded to
# its current packages; build.sh installs the Windows packages there. That takes root (it
# asks sudo otherwise) and debootstrap, which it installs; the copy is removed at the end,
# whatever happens (VISTREL_DEBIAN_KEEP=1 keeps it). VISTREL_JOBS limits the parallel jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tools/setup/deps.sh"
release_suite=bookworm
commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")
mkdir -p "${2:-release-windows}"
out=$(realpath "${2:-release-windows}")
jobs=$(vistrel_jobs)
started=$SECONDS

fail() {
  echo "release: $*" >&2
  exit 1
}

# The packages the programs and the packages are made of, with their versions.
toolchain_versions() {
  dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev nsis zip wine64 cmake ninja-build \
    googletest dpkg-dev 2>/dev/null || true
}

# Debian 12: a fresh clone, built and packaged; the packages copied into OUTDIR.
release_here() {
  local log
  # Global: the EXIT trap runs after the function has returned.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  log=$scratch/release.log
  git -c init.defaultBranch=main clone -q --no-checkout "$root" "$scratch/vistrel"
  git -C "$scratch/vistrel" checkout -q --detach "$commit"
  echo "Building and packaging $(git -C "$root" log -1 --format='%h %s' "$commit") on $(. /etc/os-release && echo "$PRETTY_NAME")"
  if ! { VISTREL_JOBS=$jobs "$scratch/vistrel/tools/windows/build.sh" "$scratch/vistrel/build-windows" &&
    "$scratch/vistrel/tools/windows/package.sh" "$scratch/vistrel/build-windows"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the build or the packaging failed"
  fi
  rm -f "$out"/vistrel-*-win64.zip "$out"/vistrel-*-setup.exe
  cp "$scratch"/vistrel/build-windows/vistrel-*-win64.zip "$scratch"/vistrel/build-windows/vistrel-*-setup.exe "$out/"
  toolchain_versions >"$out/toolchain.txt"
}

# Any other release: the same in a copy of the pristine Debian 12 root, whose packages are
# copied out.
release_in_root() {
  if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=VISTREL_JOBS,VISTREL_DEBIAN_ROOTS,VISTREL_DEBIAN_ROOT_DAYS,VISTREL_DEBIAN_KEEP,VISTREL_DEBIAN_MIRROR \
      "$0" "$commit" "$out"
  fi
  source "$root/tools/setup/debian-roots.sh"
  vistrel_root_caller=release
  vistrel_install_packages "${VISTREL_DEBIAN_ROOT_PACKAGES[@]}"
  vistrel_root_pristine "$release_suite"
  work=$(realpath "$(mktemp -d "/var/tmp/vistrel-release-$release_suite.XXXXXX")")
  trap 'vistrel_root_finish $? "$work"' EXIT
  trap 'exit 130' INT TERM HUP
  vistrel_root_copy "$work"
  vistrel_root_enter "$work"
  local entries
  entries=$(vistrel_apt_entries_for "$release_suite") || true
  if [ -n "$entries" ]; then
    echo "$entries" >"$work/etc/apt/sources.list"
  fi
  echo "--- Upgrading the $release_suite copy in $work to its current packages"
  vistrel_root_run "$work" apt-get -q update
  vistrel_root_run "$work" apt-get -q -y -o Dpkg::Use-Pty=0 dist-upgrade
  git -c init.defaultBranch=main clone -q --no-checkout "$root" "$work/root/vistrel"
  git -C "$work/root/vistrel" checkout -q --detach "$commit"
  vistrel_root_run "$work" env VISTREL_JOBS="$jobs" /root/vistrel/tools/windows/release.sh "$commit" /root/release ||
    fail "the release in the $release_suite root failed"
  rm -f "$out"/vistrel-*-win64.zip "$out"/vistrel-*-setup.exe
  cp "$work"/root/release/* "$out/"
  # Through sudo, the packages belong to the user who asked for them.
  if [ -n "${SUDO_UID:-}" ]; then
    chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$out"
  fi
}

if [ "$(vistrel_debian_codename)" = "$release_suite" ]; then
  release_here
else
  release_in_root
fi
echo "Made on Debian 12 in $((SECONDS - started)) s, with:"
sed 's/^/  /' "$out/toolchain.txt"
(cd "$out" && sha256sum vistrel-*-win64.zip vistrel-*-setup.exe)
