#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs the Linux stages of ./test on another Debian release, as a new user would: in a
# minimal root of that release, made with debootstrap from the machine's own apt mirror,
# as a user who is not root and installs through sudo.
#
#   tools/setup/debian-root.sh SUITE [COMMIT]     (SUITE: trixie, testing, ...; COMMIT: HEAD)
#
# 1. The pristine root: VISTREL_DEBIAN_ROOTS/SUITE (default /var/cache/vistrel/debian-roots),
#    made when it is missing, incomplete (its log SUITE.log does not end in rc=0) or older
#    than VISTREL_DEBIAN_ROOT_DAYS days (default 30) with
#      debootstrap --variant=minbase --include=git,ca-certificates,sudo,apt-utils SUITE DIR MIRROR
#    and otherwise reused as it is. MIRROR is the machine's own: the first of its apt
#    entries (deb822 .sources or one-line .list) that serves the machine's own release.
# 2. A throw-away copy of it (VISTREL_DEBIAN_WORK, default a new folder under /var/tmp),
#    with the machine's name resolution and the apt settings it reaches its mirror with,
#    upgraded to the suite's current packages, and a user "vistrel" who may use sudo.
# 3. A clone of COMMIT in the user's home (uncommitted changes do not count), where the user
#    runs ./test with each stage in VISTREL_DEBIAN_STAGES in turn (default: format build
#    asan valgrind fuzz tests package), timed; a failing stage fails the run at the end,
#    after the others have run. ./test installs everything it needs through sudo.
# 4. ./run again as that user, with a sudo that refuses: it must ask apt for nothing, build
#    and show the player's window (on a private Xvfb).
# Whatever happens, every process started in the copy is stopped, its mounts are undone and
# the copy is removed (VISTREL_DEBIAN_KEEP=1 keeps it for a look). VISTREL_JOBS is passed on.
# Needs root (it asks sudo otherwise) for debootstrap, chroot and the copy's mounts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$here/deps.sh"
source "$here/debian-roots.sh"

fail() {
  echo "debian-root: $*" >&2
  exit 1
}

# --- Inside the copy, as its user: ./run a second time (step 4).
if [ "${1:-}" = --run-again ]; then
  source "$here/xvfb.sh"
  cd "$source_dir"
  scratch=$(mktemp -d)
  player_pid=""
  cleanup() {
    [ -z "$player_pid" ] || kill "$player_pid" 2>/dev/null || true
    vistrel_xvfb_stop "$scratch/x"
    rm -rf "$scratch"
  }
  trap cleanup EXIT
  mkdir "$scratch/bin"
  printf '#!/bin/sh\necho "sudo $*: ./run asked to install something" >&2\nexit 1\n' >"$scratch/bin/sudo"
  chmod +x "$scratch/bin/sudo"
  vistrel_xvfb_start "$scratch/x" --screen 1280x1024x24 >/dev/null || fail "Xvfb did not start"
  PATH="$scratch/bin:$PATH" ./run >"$scratch/run.log" 2>&1 &
  player_pid=$!
  window=$(timeout 300 xdotool search --sync --onlyvisible --name '^ Vistrel$' | head -n 1) ||
    { cat "$scratch/run.log" >&2; fail "./run showed no window titled \" Vistrel\""; }
  if grep -q '^Installing:' "$scratch/run.log"; then
    cat "$scratch/run.log" >&2
    fail "./run wanted packages installed again"
  fi
  echo "./run again: nothing to install, the player's window $window is up"
  exit 0
fi

# --- On the machine.
suite=${1:?usage: tools/setup/debian-root.sh SUITE [COMMIT]}
commit=$(git -C "$source_dir" rev-parse --verify "${2:-HEAD}^{commit}")
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=VISTREL_JOBS,VISTREL_DEBIAN_ROOTS,VISTREL_DEBIAN_ROOT_DAYS,VISTREL_DEBIAN_WORK,VISTREL_DEBIAN_STAGES,VISTREL_DEBIAN_KEEP,VISTREL_DEBIAN_MIRROR,LANG \
    "$0" "$suite" "$commit"
fi
vistrel_install_packages "${VISTREL_DEBIAN_ROOT_PACKAGES[@]}"
jobs=$(vistrel_jobs)
stages=${VISTREL_DEBIAN_STAGES:-format build asan valgrind fuzz tests package}
started=$SECONDS

elapsed() { echo "$((SECONDS - started)) s"; }

# --- 1. The pristine root (tools/setup/debian-roots.sh).
vistrel_root_pristine "$suite"

# --- 2. The throw-away copy.
if [ -n "${VISTREL_DEBIAN_WORK:-}" ]; then
  work=$VISTREL_DEBIAN_WORK
  [ ! -e "$work" ] || fail "$work exists already; give VISTREL_DEBIAN_WORK a new folder"
  mkdir -p "$work"
else
  work=$(mktemp -d "/var/tmp/vistrel-debian-$suite.XXXXXX")
fi
work=$(realpath "$work")
trap 'vistrel_root_finish $? "$work"' EXIT
trap 'exit 130' INT TERM HUP
vistrel_root_copy "$work"
echo "Copied into $work in $(elapsed)"
vistrel_root_enter "$work"

in_root() {
  vistrel_root_run "$work" "$@"
}

echo "--- Upgrading the copy to $suite's current packages"
in_root apt-get -q update
in_root apt-get -q -y dist-upgrade
echo "done in $(elapsed)"

in_root useradd --create-home --shell /bin/bash vistrel
echo 'vistrel ALL=(ALL:ALL) NOPASSWD: ALL' >"$work/etc/sudoers.d/vistrel"
chmod 0440 "$work/etc/sudoers.d/vistrel"

# --- 3. The clone and the stages, as the user.
home="$work/home/vistrel"
git clone -q --no-checkout "$source_dir" "$home/vistrel"
git -C "$home/vistrel" checkout -q --detach "$commit"
chroot "$work" chown -R vistrel:vistrel /home/vistrel/vistrel

as_user() {
  vistrel_interruptible chroot "$work" runuser -u vistrel -- env -i HOME=/home/vistrel USER=vistrel LOGNAME=vistrel \
    PATH=/usr/local/bin:/usr/bin:/bin ${LANG:+LANG=$LANG} VISTREL_JOBS="$jobs" \
    bash -c 'cd ~/vistrel && "$@"' as-user "$@"
}

description=$(git -C "$source_dir" log -1 --format='%h %s' "$commit")
echo "--- ./test on $(sed -n 's/^PRETTY_NAME=//p' "$work/etc/os-release"), commit $description, as a user with sudo"
# One ./test per stage, each timed: a failing stage does not hide the ones after it.
failed=()
for stage in $stages; do
  stage_started=$SECONDS
  if as_user ./test "$stage"; then
    echo "--- $suite: stage $stage passed in $((SECONDS - stage_started)) s"
  else
    echo "--- $suite: stage $stage FAILED after $((SECONDS - stage_started)) s"
    failed+=("$stage")
  fi
done

echo "--- ./run again, as the user, with a sudo that refuses"
# The X server and xdotool are the check's own: ./run installs neither.
run_again() {
  in_root apt-get -q -y --no-install-recommends install xvfb xauth xdotool >/dev/null &&
    as_user tools/setup/debian-root.sh --run-again
}
run_again || failed+=("./run again")
((${#failed[@]} == 0)) || fail "$suite: failed: ${failed[*]} ($(elapsed) in all)"
echo "--- $suite: every stage passed in $(elapsed)"
