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
roots=${VISTREL_DEBIAN_ROOTS:-/var/cache/vistrel/debian-roots}
max_days=${VISTREL_DEBIAN_ROOT_DAYS:-30}
stages=${VISTREL_DEBIAN_STAGES:-format build asan valgrind fuzz tests package}
pristine="$roots/$suite"
started=$SECONDS

elapsed() { echo "$((SECONDS - started)) s"; }

# The URI of the first apt entry of type deb for the machine's own release, in the
# one-line form ("deb [options] URI SUITE COMPONENT...") or deb822 stanzas.
vistrel_debian_mirror() {
  local codename file
  codename=$(vistrel_debian_codename)
  [ -n "$codename" ] || return 1
  {
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      sed 's/#.*//' "$file" | awk -v suite="$codename" '
        $1 == "deb" {
          i = 2
          if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
          if ($(i + 1) == suite) print $i
        }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      awk -v suite="$codename" '
        function flush(  n, s, u, j) {
          if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|0)$/) {
            n = split(suites, s, /[ \t]+/)
            for (j = 1; j <= n; j++) if (s[j] == suite) { split(uris, u, /[ \t]+/); print u[1]; break }
          }
          types = uris = suites = enabled = last = ""
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {
          value = $0; sub(/^[ \t]+/, "", value)
          if (last == "uris") uris = uris " " value
          else if (last == "suites") suites = suites " " value
          else if (last == "types") types = types " " value
          next
        }
        {
          key = tolower($0); sub(/:.*/, "", key)
          value = $0; sub(/^[^:]*:[ \t]*/, "", value)
          last = key
          if (key == "types") types = value
          else if (key == "uris") uris = value
          else if (key == "suites") suites = value
          else if (key == "enabled") enabled = tolower(value)
        }
        END { flush() }' "$file"
    done
  } | grep -E '^(https?|ftp|file):' | head -n 1 | sed 's,/*$,,'
}

# Every process whose root is DIR (only this script starts any there), by its id.
stop_processes_in() {
  local dir pid pids tries
  dir=$(realpath "$1")
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    pids=()
    for pid in /proc/[0-9]*; do
      [ "$(readlink "$pid/root" 2>/dev/null)" = "$dir" ] && pids+=("${pid#/proc/}")
    done
    ((${#pids[@]})) || return 0
    if [ "$tries" -lt 8 ]; then
      kill "${pids[@]}" 2>/dev/null || true
    else
      kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    sleep 1
  done
  echo "debian-root: processes still running in $dir: ${pids[*]}" >&2
}

mounts_under() {
  local dir
  dir=$(realpath "$1")
  awk -v dir="$dir" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

unmount_all_under() {
  local dir=$1 mount
  while read -r mount; do
    [ -n "$mount" ] || continue
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done < <(mounts_under "$dir")
}

# Removes a root only when nothing is mounted in it any longer (the host's /dev could be).
remove_root() {
  local dir=$1
  [ -d "$dir" ] || return 0
  stop_processes_in "$dir"
  unmount_all_under "$dir"
  if [ -n "$(mounts_under "$dir")" ]; then
    echo "debian-root: mounts left under $dir, not removing it:" >&2
    mounts_under "$dir" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

# --- 1. The pristine root, made or checked under a lock (two stages may run at once).
pristine_complete() {
  [ -f "$pristine.log" ] && [ "$(tail -n 1 "$pristine.log")" = rc=0 ] &&
    [ -x "$pristine/usr/bin/git" ] && [ -x "$pristine/usr/bin/sudo" ] && [ -f "$pristine/etc/os-release" ]
}

pristine_fresh() {
  [ -z "$(find "$pristine.log" -mtime "+$max_days" 2>/dev/null)" ]
}

make_pristine() {
  local mirror new="$pristine.new" status=0
  mirror=${VISTREL_DEBIAN_MIRROR:-$(vistrel_debian_mirror)} ||
    fail "found no apt entry of this machine's release to take its mirror from"
  [ -n "$mirror" ] || fail "found no apt entry of this machine's release to take its mirror from"
  echo "Making the $suite root in $pristine from the machine's mirror (debootstrap)"
  remove_root "$new"
  rm -f "$new.log"
  trap 'remove_root "$new"' EXIT
  debootstrap --variant=minbase --include=git,ca-certificates,sudo,apt-utils \
    "$suite" "$new" "$mirror" >"$new.log" 2>&1 || status=$?
  echo "rc=$status" >>"$new.log"
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$new.log" >&2
    fail "debootstrap of $suite failed (status $status; log in $new.log)"
  fi
  local old="$pristine.old"
  remove_root "$old"
  [ ! -d "$pristine" ] || mv "$pristine" "$old"
  mv "$new" "$pristine"
  mv "$new.log" "$pristine.log"
  trap - EXIT
  remove_root "$old"
  echo "made in $(elapsed)"
}

mkdir -p "$roots"
exec {lock}>"$roots/$suite.lock"
flock "$lock"
if ! pristine_complete; then
  make_pristine
elif ! pristine_fresh; then
  echo "The $suite root is older than $max_days days: making it again"
  make_pristine
else
  echo "Reusing the $suite root in $pristine ($(sed -n 's/^PRETTY_NAME=//p' "$pristine/etc/os-release"))"
fi

# --- 2. The throw-away copy.
if [ -n "${VISTREL_DEBIAN_WORK:-}" ]; then
  work=$VISTREL_DEBIAN_WORK
  [ ! -e "$work" ] || fail "$work exists already; give VISTREL_DEBIAN_WORK a new folder"
  mkdir -p "$work"
else
  work=$(mktemp -d "/var/tmp/vistrel-debian-$suite.XXXXXX")
fi
work=$(realpath "$work")
cleanup() {
  local status=$?
  if [ "${VISTREL_DEBIAN_KEEP:-0}" = 1 ]; then
    stop_processes_in "$work"
    unmount_all_under "$work"
    echo "debian-root: the copy is kept in $work"
  else
    remove_root "$work" || status=1
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
cp -a "$pristine/." "$work/"
flock -u "$lock"
echo "Copied into $work in $(elapsed)"

cp /etc/resolv.conf "$work/etc/resolv.conf"
cp /etc/hosts "$work/etc/hosts"
# The settings this machine's apt reaches its mirror with (a proxy, a mirror whose Release
# files it accepts past their validity), as the copy reaches the same mirror.
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy|ftp::Proxy) ' \
  >"$work/etc/apt/apt.conf.d/90vistrel-machine" || true

mount -t proc proc "$work/proc"
mount -t sysfs sysfs "$work/sys"
mount --bind /dev "$work/dev"
mount --make-slave "$work/dev"
mount --bind /dev/pts "$work/dev/pts"
mount --bind /dev/shm "$work/dev/shm"

# Runs a command and waits for it in a way a signal interrupts: the trap then stops
# everything in the copy instead of waiting for the command to end first.
interruptible() {
  "$@" &
  wait "$!"
}

in_root() {
  interruptible chroot "$work" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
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
  interruptible chroot "$work" runuser -u vistrel -- env -i HOME=/home/vistrel USER=vistrel LOGNAME=vistrel \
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
