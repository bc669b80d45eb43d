# SPDX-License-Identifier: BSD-3-Clause
# Sourced by tools/windows/build.sh: libogg and libtheora for Windows, built static with
# mingw-w64 from pinned Debian source packages checked by their SHA-256, and GoogleTest
# from Debian's googletest sources. Everything lands in one folder of the build tree and is
# kept there: a second build neither fetches nor rebuilds. The Linux build sources it too
# (cmake/Theora.cmake), for the pinned libtheora where the system's is faulty.
#
#   vistrel_windows_third_party DIR TOOLCHAIN JOBS   builds what is missing into DIR/prefix
#   vistrel_native_theora DIR JOBS                   the pinned libtheora for this machine,
#                                                    static, into DIR/prefix
#
# The pins: the versions Debian 12 ships, whatever Debian the build runs on. The host's own
# libtheora is not taken: Debian 13's 1.2.0~alpha1 frees the Huffman trees of a setup header
# it refuses twice (th_decode_headerin's error path, lib/huffdec.c), and its SSE2 inline
# assembly (lib/x86/sse2idct.c) writes xmm6 and xmm7 without declaring them, which the Win64
# calling convention keeps for the caller: built from it, the Windows programs compute
# wrong results. 1.1.1 has neither: its decoder's inline assembly is MMX only, and its one
# SSE2 routine (lib/x86/sse2fdct.c, the encoder's) is compiled but never selected. A pin is
# changed by its version and the SHA-256 of its .dsc and of every file the .dsc lists (its
# Checksums-Sha256).
vistrel_libogg_version=1.3.5-3
vistrel_libogg_files=(
  dd0bac7c6961f95290250f82940aba93582edc3924372afc8fd310af5db995a0 libogg_1.3.5-3.dsc
  c4d91be36fc8e54deae7575241e03f4211eb102afb3fc0775fbbc1b740016705 libogg_1.3.5.orig.tar.xz
  980cc7c95d72d2a9c56cf9d602b8296c6551528890f28fee6769b801ea0e54f3 libogg_1.3.5-3.debian.tar.xz
)
vistrel_libtheora_version=1.1.1+dfsg.1-16.1+deb12u1
vistrel_libtheora_files=(
  392b9f1671608285ee7c2f3a029d4a2f946bd8ffc2c36d416ba844a51377bc9f libtheora_1.1.1+dfsg.1-16.1+deb12u1.dsc
  c59b0f07a7314dfe2ade15c41bc9f637f8a450fc6b340af61b81760629f28f90 libtheora_1.1.1+dfsg.1.orig.tar.gz
  74c94d998a9041aaf457105f4fbc45b57644b21542c0136127da8d2e940c6e76 libtheora_1.1.1+dfsg.1-16.1+deb12u1.debian.tar.xz
)

vistrel_windows_host=x86_64-w64-mingw32

# Source entries for apt, derived from the machine's own binary entries: the machine may
# have none of its own. They live in a private apt folder with private lists and cache,
# so nothing of the system's apt state is touched and no host name is written anywhere
# but there.
vistrel_private_apt() {
  local apt=$1 file
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/preferences.d"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list >>"$apt/sources.list"
  fi
  for file in /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file" >"$apt/sources.list.d/$(basename "$file")"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822 stanzas: every type becomes the source type (duplicates are harmless).
    sed -e 's/^\(Types:\).*$/\1 deb-src/I' "$file" >"$apt/sources.list.d/$(basename "$file")"
  done
}

vistrel_apt_options() {
  local apt=$1
  printf '%s\n' \
    -o "Dir::Etc::SourceList=$apt/sources.list" \
    -o "Dir::Etc::SourceParts=$apt/sources.list.d" \
    -o "Dir::Etc::Preferences=$apt/preferences" \
    -o "Dir::Etc::PreferencesParts=$apt/preferences.d" \
    -o "Dir::State::Lists=$apt/lists" \
    -o "Dir::Cache=$apt/cache" \
    -o "APT::Sandbox::User=root"
}

# Unpacks source package NAME at VERSION into DIR/src/NAME-VERSION (once).
vistrel_fetch_source() {
  local dir=$1 name=$2 version=$3
  local unpacked="$dir/src/$name-$version"
  [ -f "$unpacked/.unpacked" ] && return 0
  local apt="$dir/apt" options
  mapfile -t options < <(vistrel_apt_options "$apt")
  local download="$dir/src/download-$name"
  rm -rf "$download" "$unpacked"
  mkdir -p "$download"
  # The lists are read once per tree, and again when they no longer know the version (the
  # Linux packages were upgraded since).
  if [ ! -f "$apt/.updated" ] || ! (cd "$download" && apt-get "${options[@]}" -q source "$name=$version"); then
    vistrel_private_apt "$apt"
    apt-get "${options[@]}" -q update
    touch "$apt/.updated"
    rm -rf "$download"
    mkdir -p "$download"
    (cd "$download" && apt-get "${options[@]}" -q source "$name=$version")
  fi
  local tree
  tree=$(find "$download" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$tree" ] || { echo "apt-get source $name=$version unpacked nothing" >&2; return 1; }
  mv "$tree" "$unpacked"
  rm -rf "$download"
  touch "$unpacked/.unpacked"
}

# The archive roots of the machine's apt entries, one a line: the URIs of its binary and
# source entries, one-line and deb822 alike.
vistrel_apt_mirrors() {
  local files=() file
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  ((${#files[@]})) || return 0
  sed -n \
    -e 's/^[[:space:]]*deb\(-src\)\{0,1\}[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]*\)\{0,1\}\([^[:space:]]*\).*/\3/p' \
    -e 's/^URIs:[[:space:]]*//Ip' "${files[@]}" | tr ' \t' '\n\n' | sed -n 's#/*$##; /./p' | awk '!seen[$0]++'
}

# The pool folder of a source package: pool/main/libt/libtheora, pool/main/w/wine.
vistrel_pool_folder() {
  local name=$1
  case $name in
    lib?*) echo "${name:0:4}/$name" ;;
    *) echo "${name:0:1}/$name" ;;
  esac
}

# Fetches the pinned source package NAME at VERSION, given as pairs of SHA-256 and file
# name (the .dsc first), from the archives of the machine's apt entries, checks every file
# and unpacks it into DIR/src/NAME-VERSION (once). apt's own downloader fetches, so apt's
# proxy settings hold; no source entry is needed.
vistrel_fetch_pinned() {
  local dir=$1 name=$2 version=$3
  shift 3
  local unpacked="$dir/src/$name-$version"
  [ -f "$unpacked/.unpacked" ] && return 0
  local download="$dir/src/download-$name" log="$dir/src/download-$name.log"
  rm -rf "$download" "$unpacked"
  mkdir -p "$download"
  : >"$log"
  local mirrors pool
  mapfile -t mirrors < <(vistrel_apt_mirrors)
  pool=$(vistrel_pool_folder "$name")
  while (($# >= 2)); do
    local sum=$1 file=$2 found="" mirror area
    shift 2
    for mirror in "${mirrors[@]}"; do
      # Point releases land in the main archive's pool, security updates in "updates".
      for area in pool/main pool/updates/main; do
        if /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file \
          "$mirror/$area/$pool/$file" "$download/$file" >>"$log" 2>&1; then
          found="$mirror/$area/$pool/$file"
          break 2
        fi
      done
    done
    if [ -z "$found" ]; then
      echo "The pinned source package $name $version is gone from the machine's archives: no" \
        "${mirrors[*]:-apt entry} has $pool/$file. Debian removes a version once a newer one" \
        "replaces it in every release, and a release's packages once the release is archived." \
        "Pin a version the archives carry, with its checksums, in tools/windows/third-party.sh." >&2
      return 1
    fi
    local actual
    actual=$(sha256sum "$download/$file" | cut -d ' ' -f 1)
    if [ "$actual" != "$sum" ]; then
      echo "$found has SHA-256 $actual, not the pinned $sum: it is not the source that was checked." >&2
      return 1
    fi
  done
  # dpkg-source checks the .dsc's own checksums again and applies Debian's patches.
  (cd "$download" && dpkg-source --no-copy -x ./*.dsc "$unpacked") >>"$log" 2>&1 ||
    { echo "dpkg-source could not unpack $name $version:" >&2; tail -n 20 "$log" >&2; return 1; }
  rm -rf "$download"
  touch "$unpacked/.unpacked"
}

# Runs an autotools project's configure, static only, for HOST (empty: this machine) with
# CFLAGS. The third-party folder (PREFIX's parent) is mapped to "." in debug information
# and __FILE__ strings, which end up in the programs, so the programs do not depend on
# where the tree lies.
vistrel_configure_static() {
  local source=$1 build=$2 prefix=$3 host=$4 cflags=$5
  shift 5
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$source/configure" ${host:+--host="$host"} --prefix="$prefix" \
    --enable-static --disable-shared CFLAGS="$cflags -ffile-prefix-map=$(dirname "$prefix")=." \
    "$@" >configure.log 2>&1) ||
    { echo "configure failed in $build; its log:" >&2; tail -n 40 "$build/configure.log" >&2; return 1; }
}

vistrel_build_libogg() {
  local dir=$1 version=$2 jobs=$3
  local source="$dir/src/libogg-$version" build="$dir/build/libogg"
  vistrel_configure_static "$source" "$build" "$dir/prefix" "$vistrel_windows_host" "-g -O2"
  make -C "$build" -j "$jobs" >"$build/make.log" 2>&1 || { tail -n 40 "$build/make.log" >&2; return 1; }
  make -C "$build" install >>"$build/make.log" 2>&1
}

# Only the libraries, their headers and pkg-config files: libtheora's documentation and
# examples do not build from Debian's source for every host, and nothing here needs them.
#   vistrel_build_libtheora DIR VERSION JOBS HOST CFLAGS [CONFIGURE_ARGUMENTS...]
vistrel_build_libtheora() {
  local dir=$1 version=$2 jobs=$3 host=$4 cflags=$5
  shift 5
  local source="$dir/src/libtheora-$version" build="$dir/build/libtheora"
  vistrel_configure_static "$source" "$build" "$dir/prefix" "$host" "$cflags" \
    --disable-examples --disable-doc --disable-oggtest --disable-vorbistest --disable-sdltest "$@" ||
    return 1
  local part
  for part in lib include; do
    make -C "$build/$part" -j "$jobs" install >>"$build/make.log" 2>&1 ||
      { tail -n 40 "$build/make.log" >&2; return 1; }
  done
  make -C "$build" install-pkgconfigDATA >>"$build/make.log" 2>&1
}

# The pinned libtheora for this machine, static and position-independent, against the
# system's libogg, built with Debian's hardening flags as the programs linking it are:
# what the Linux build links where the system's libtheora is faulty (cmake/Theora.cmake).
# Built once; the stamp names the version.
vistrel_native_theora_revision=1
vistrel_native_theora() {
  local dir=$1 jobs=$2 version=$vistrel_libtheora_version
  local stamp="$dir/stamps/libtheora-$version-r$vistrel_native_theora_revision"
  [ -f "$stamp" ] && return 0
  rm -rf "$dir/stamps" "$dir/prefix"
  mkdir -p "$dir/stamps"
  echo "Building the pinned libtheora $version"
  vistrel_fetch_pinned "$dir" libtheora "$version" "${vistrel_libtheora_files[@]}" || return 1
  vistrel_build_libtheora "$dir" "$version" "$jobs" "" \
    "-g -O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection -D_FORTIFY_SOURCE=2" \
    --with-pic || return 1
  touch "$stamp"
}

vistrel_build_googletest() {
  local dir=$1 toolchain=$2 jobs=$3
  local build="$dir/build/googletest"
  rm -rf "$build"
  cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; return 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1
}

# Builds each piece whose stamp (name, version and build revision) is missing. Revision 2
# of libogg and libtheora is the one with the folder mapped away (vistrel_configure_static).
vistrel_third_party_revision=2
vistrel_windows_third_party() {
  local dir=$1 toolchain=$2 jobs=$3
  mkdir -p "$dir/stamps"
  local ogg=$vistrel_libogg_version theora=$vistrel_libtheora_version gtest
  gtest=$(dpkg-query -W -f='${Version}' googletest)

  if [ ! -f "$dir/stamps/libogg-$ogg-r$vistrel_third_party_revision" ]; then
    echo "Building libogg $ogg for Windows"
    vistrel_fetch_pinned "$dir" libogg "$ogg" "${vistrel_libogg_files[@]}" || return 1
    vistrel_build_libogg "$dir" "$ogg" "$jobs" || return 1
    rm -f "$dir"/stamps/libtheora-*  # libtheora links against this libogg
    touch "$dir/stamps/libogg-$ogg-r$vistrel_third_party_revision"
  fi
  if [ ! -f "$dir/stamps/libtheora-$theora-r$vistrel_third_party_revision" ]; then
    echo "Building libtheora $theora for Windows"
    vistrel_fetch_pinned "$dir" libtheora "$theora" "${vistrel_libtheora_files[@]}" || return 1
    PKG_CONFIG_LIBDIR="$dir/prefix/lib/pkgconfig" vistrel_build_libtheora "$dir" "$theora" "$jobs" \
      "$vistrel_windows_host" "-g -O2" --with-ogg="$dir/prefix" || return 1
    touch "$dir/stamps/libtheora-$theora-r$vistrel_third_party_revision"
  fi
  if [ ! -f "$dir/stamps/googletest-$gtest" ]; then
    echo "Building GoogleTest $gtest for Windows"
    vistrel_build_googletest "$dir" "$toolchain" "$jobs" || return 1
    touch "$dir/stamps/googletest-$gtest"
  fi
}
