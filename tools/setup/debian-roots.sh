# SPDX-License-Identifier: BSD-3-Clause
# Sourced by tools/setup/debian-root.sh and tools/windows/release.sh: minimal Debian roots
# of another release, made with debootstrap from the machine's own apt mirror, kept pristine
# in a cache and used through throw-away copies. Needs root, and deps.sh sourced first.
#
#   vistrel_root_pristine SUITE    the pristine root of SUITE, made under a lock when it is
#                                  missing, incomplete or old
#   vistrel_root_copy WORK         that root copied into the folder WORK
#   vistrel_root_enter WORK        the machine's name resolution and apt settings, and
#                                  /proc, /sys and /dev mounted in the copy
#   vistrel_root_run WORK CMD...   runs a command in the copy as root, interruptibly
#   vistrel_root_remove DIR        stops every process in a root, undoes its mounts and
#                                  removes it
#
# The cache: VISTREL_DEBIAN_ROOTS/SUITE (default /var/cache/vistrel/debian-roots), with the
# debootstrap log SUITE.log beside it, complete when that log ends in rc=0, made again after
# VISTREL_DEBIAN_ROOT_DAYS days (default 30) with
#   debootstrap --variant=minbase --include=git,ca-certificates,sudo,apt-utils SUITE DIR MIRROR
# MIRROR is VISTREL_DEBIAN_MIRROR, or the machine's own: the first of its apt entries
# (deb822 .sources or one-line .list) that serves the machine's own release.

vistrel_root_fail() {
  echo "${vistrel_root_caller:-debian-root}: $*" >&2
  exit 1
}

# The machine's apt entries of type deb, one a line: "URI SUITE COMPONENT...", from the
# one-line form ("deb [options] URI SUITE COMPONENT...") and from deb822 stanzas (one line
# per suite). Comments and disabled stanzas are left out.
vistrel_apt_deb_entries() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed 's/#.*//' "$file" | awk '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        line = $i " " $(i + 1)
        for (j = i + 2; j <= NF; j++) line = line " " $j
        print line
      }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush(  n, s, u, j) {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|0)$/ && uris != "") {
          split(uris, u, /[ \t]+/)
          n = split(suites, s, /[ \t]+/)
          for (j = 1; j <= n; j++) if (s[j] != "") print u[1] " " s[j] " " components
        }
        types = uris = suites = components = enabled = last = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ {
        value = $0; sub(/^[ \t]+/, "", value)
        if (last == "uris") uris = uris " " value
        else if (last == "suites") suites = suites " " value
        else if (last == "types") types = types " " value
        else if (last == "components") components = components " " value
        next
      }
      {
        key = tolower($0); sub(/:.*/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
        last = key
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }' "$file"
  done
}

# The names the machine's apt entries may give its own release, space-separated: its code
# name, and on Debian testing (whose /etc/debian_version reads CODENAME/sid) "testing", on
# unstable "unstable".
vistrel_debian_own_suites() {
  local codename
  codename=$(vistrel_debian_codename)
  [ -n "$codename" ] || return 1
  case $codename in
    sid) echo "sid unstable" ;;
    *) if grep -q '/sid$' /etc/debian_version 2>/dev/null; then echo "$codename testing"; else echo "$codename"; fi ;;
  esac
}

# The URI of the first apt entry of type deb for the machine's own release.
vistrel_debian_mirror() {
  local own
  own=$(vistrel_debian_own_suites) || return 1
  vistrel_apt_deb_entries | awk -v own="$own" 'BEGIN { split(own, names, " "); for (i in names) mine[names[i]] = 1 }
    mine[$2] { print $1 }' | grep -E '^(https?|ftp|file):' | head -n 1 | sed 's,/*$,,'
}

# One-line apt entries for SUITE made from the machine's entries of its own release and
# its pockets (CODENAME, CODENAME-updates, CODENAME-security, ...): the same archives with
# SUITE's name, so a root of SUITE gets its point and security updates from the mirrors
# this machine gets its own from.
vistrel_apt_entries_for() {
  local suite=$1 own
  own=$(vistrel_debian_own_suites) || return 1
  vistrel_apt_deb_entries | awk -v own="$own" -v suite="$suite" '
    BEGIN { split(own, names, " ") }
    $1 ~ /^(https?|ftp|file):/ {
      for (i in names) {
        name = names[i]
        if ($2 == name || index($2, name "-") == 1) {
          line = "deb " $1 " " suite substr($2, length(name) + 1)
          for (j = 3; j <= NF; j++) line = line " " $j
          if (!seen[line]++) print line
          break
        }
      }
    }'
}

# Every process whose root is DIR (only our scripts start any there), by its id.
vistrel_root_stop_processes() {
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
  echo "${vistrel_root_caller:-debian-root}: processes still running in $dir: ${pids[*]}" >&2
}

vistrel_root_mounts() {
  local dir
  dir=$(realpath "$1")
  awk -v dir="$dir" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

vistrel_root_unmount() {
  local dir=$1 mount
  while read -r mount; do
    [ -n "$mount" ] || continue
    umount "$mount" 2>/dev/null || umount -l "$mount" || true
  done < <(vistrel_root_mounts "$dir")
}

# Removes a root only when nothing is mounted in it any longer (the host's /dev could be).
vistrel_root_remove() {
  local dir=$1
  [ -d "$dir" ] || return 0
  vistrel_root_stop_processes "$dir"
  vistrel_root_unmount "$dir"
  if [ -n "$(vistrel_root_mounts "$dir")" ]; then
    echo "${vistrel_root_caller:-debian-root}: mounts left under $dir, not removing it:" >&2
    vistrel_root_mounts "$dir" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}

# The end of a run in the copy WORK, whatever happened (its EXIT trap: vistrel_root_finish $?
# WORK): the copy removed, or with VISTREL_DEBIAN_KEEP=1 kept with its processes stopped and
# its mounts undone; exits with the run's status, or 1 where the copy could not be removed.
vistrel_root_finish() {
  local status=$1 work=$2
  if [ "${VISTREL_DEBIAN_KEEP:-0}" = 1 ]; then
    vistrel_root_stop_processes "$work"
    vistrel_root_unmount "$work"
    echo "${vistrel_root_caller:-debian-root}: the copy is kept in $work"
  else
    vistrel_root_remove "$work" || status=1
  fi
  exit "$status"
}

vistrel_root_pristine_complete() {
  local pristine=$1
  [ -f "$pristine.log" ] && [ "$(tail -n 1 "$pristine.log")" = rc=0 ] &&
    [ -x "$pristine/usr/bin/git" ] && [ -x "$pristine/usr/bin/sudo" ] && [ -f "$pristine/etc/os-release" ]
}

vistrel_root_pristine_fresh() {
  [ -z "$(find "$1.log" -mtime "+${VISTREL_DEBIAN_ROOT_DAYS:-30}" 2>/dev/null)" ]
}

vistrel_root_make_pristine() {
  local suite=$1 pristine=$2 mirror new="$2.new" status=0 started=$SECONDS
  mirror=${VISTREL_DEBIAN_MIRROR:-$(vistrel_debian_mirror)} ||
    vistrel_root_fail "found no apt entry of this machine's release to take its mirror from"
  [ -n "$mirror" ] || vistrel_root_fail "found no apt entry of this machine's release to take its mirror from"
  echo "Making the $suite root in $pristine from the machine's mirror (debootstrap)"
  vistrel_root_remove "$new"
  rm -f "$new.log"
  trap 'vistrel_root_remove "$new"' EXIT
  debootstrap --variant=minbase --include=git,ca-certificates,sudo,apt-utils \
    "$suite" "$new" "$mirror" >"$new.log" 2>&1 || status=$?
  echo "rc=$status" >>"$new.log"
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$new.log" >&2
    vistrel_root_fail "debootstrap of $suite failed (status $status; log in $new.log)"
  fi
  local old="$pristine.old"
  vistrel_root_remove "$old"
  [ ! -d "$pristine" ] || mv "$pristine" "$old"
  mv "$new" "$pristine"
  mv "$new.log" "$pristine.log"
  trap - EXIT
  vistrel_root_remove "$old"
  echo "made in $((SECONDS - started)) s"
}

# The pristine root of SUITE, made or checked under a lock (two scripts may want it at
# once), which stays held until vistrel_root_copy has copied it. Making it sets an EXIT
# trap of its own while it runs: set the trap that removes the copy after this returns.
vistrel_root_pristine() {
  local suite=$1 roots=${VISTREL_DEBIAN_ROOTS:-/var/cache/vistrel/debian-roots}
  vistrel_root_pristine_dir="$roots/$suite"
  local pristine=$vistrel_root_pristine_dir
  mkdir -p "$roots"
  exec {vistrel_root_lock}>"$roots/$suite.lock"
  flock "$vistrel_root_lock"
  if ! vistrel_root_pristine_complete "$pristine"; then
    vistrel_root_make_pristine "$suite" "$pristine"
  elif ! vistrel_root_pristine_fresh "$pristine"; then
    echo "The $suite root is older than ${VISTREL_DEBIAN_ROOT_DAYS:-30} days: making it again"
    vistrel_root_make_pristine "$suite" "$pristine"
  else
    echo "Reusing the $suite root in $pristine ($(sed -n 's/^PRETTY_NAME=//p' "$pristine/etc/os-release"))"
  fi
}

# Copies the pristine root vistrel_root_pristine made ready into WORK and lets the lock go.
vistrel_root_copy() {
  cp -a "$vistrel_root_pristine_dir/." "$1/"
  flock -u "$vistrel_root_lock"
}

vistrel_root_enter() {
  local work=$1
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
}

# Runs a command and waits for it in a way a signal interrupts: the caller's trap then
# stops everything in the copy instead of waiting for the command to end first.
vistrel_interruptible() {
  "$@" &
  wait "$!"
}

vistrel_root_run() {
  local work=$1
  shift
  vistrel_interruptible chroot "$work" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive "$@"
}
