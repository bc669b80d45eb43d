# SPDX-License-Identifier: BSD-3-Clause
# Sourced by tools/windows/build.sh: libogg and libtheora for Windows, built static with
# mingw-w64 from Debian's own source packages of the versions the Linux build uses, and
# GoogleTest from Debian's googletest sources. Everything lands in one folder of the
# build tree and is kept there: a second build neither fetches nor rebuilds.
#
#   vistrel_windows_third_party DIR   builds what is missing into DIR/prefix

vistrel_windows_host=x86_64-w64-mingw32

# The version of the source package a Linux development package was built from.
vistrel_source_version_of() {
  dpkg-query -W -f='${source:Version}' "$1"
}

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

# Runs an autotools project's configure for the Windows host, static only. The third-party
# folder (PREFIX's parent) is mapped to "." in debug information and __FILE__ strings,
# which end up in the programs, so the programs do not depend on where the tree lies.
vistrel_configure_static() {
  local source=$1 build=$2 prefix=$3
  shift 3
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$source/configure" --host="$vistrel_windows_host" --prefix="$prefix" \
    --enable-static --disable-shared CFLAGS="-g -O2 -ffile-prefix-map=$(dirname "$prefix")=." \
    "$@" >configure.log 2>&1) ||
    { echo "configure failed in $build; its log:" >&2; tail -n 40 "$build/configure.log" >&2; return 1; }
}

vistrel_build_libogg() {
  local dir=$1 version=$2 jobs=$3
  local source="$dir/src/libogg-$version" build="$dir/build/libogg"
  vistrel_configure_static "$source" "$build" "$dir/prefix"
  make -C "$build" -j "$jobs" >"$build/make.log" 2>&1 || { tail -n 40 "$build/make.log" >&2; return 1; }
  make -C "$build" install >>"$build/make.log" 2>&1
}

# Only the libraries, their headers and pkg-config files: libtheora's documentation and
# examples do not build from Debian's source for this host, and nothing here needs them.
vistrel_build_libtheora() {
  local dir=$1 version=$2 jobs=$3
  local source="$dir/src/libtheora-$version" build="$dir/build/libtheora"
  PKG_CONFIG_LIBDIR="$dir/prefix/lib/pkgconfig" \
    vistrel_configure_static "$source" "$build" "$dir/prefix" \
    --with-ogg="$dir/prefix" --disable-examples --disable-doc \
    --disable-oggtest --disable-vorbistest --disable-sdltest
  local part
  for part in lib include; do
    make -C "$build/$part" -j "$jobs" install >>"$build/make.log" 2>&1 ||
      { tail -n 40 "$build/make.log" >&2; return 1; }
  done
  make -C "$build" install-pkgconfigDATA >>"$build/make.log" 2>&1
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
  local ogg theora gtest
  ogg=$(vistrel_source_version_of libogg-dev)
  theora=$(vistrel_source_version_of libtheora-dev)
  gtest=$(dpkg-query -W -f='${Version}' googletest)

  if [ ! -f "$dir/stamps/libogg-$ogg-r$vistrel_third_party_revision" ]; then
    echo "Building libogg $ogg for Windows"
    vistrel_fetch_source "$dir" libogg "$ogg" || return 1
    vistrel_build_libogg "$dir" "$ogg" "$jobs" || return 1
    rm -f "$dir"/stamps/libtheora-*  # libtheora links against this libogg
    touch "$dir/stamps/libogg-$ogg-r$vistrel_third_party_revision"
  fi
  if [ ! -f "$dir/stamps/libtheora-$theora-r$vistrel_third_party_revision" ]; then
    echo "Building libtheora $theora for Windows"
    vistrel_fetch_source "$dir" libtheora "$theora" || return 1
    vistrel_build_libtheora "$dir" "$theora" "$jobs" || return 1
    touch "$dir/stamps/libtheora-$theora-r$vistrel_third_party_revision"
  fi
  if [ ! -f "$dir/stamps/googletest-$gtest" ]; then
    echo "Building GoogleTest $gtest for Windows"
    vistrel_build_googletest "$dir" "$toolchain" "$jobs" || return 1
    touch "$dir/stamps/googletest-$gtest"
  fi
}
